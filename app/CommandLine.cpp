/*
 * Turns the program's arguments into a start-up request, or into text to print. Parse strips an
 * optional leading /A, then tries /N and /G, and takes whatever is left as a document path;
 * missing numbers or a page count out of range give Refused. CommandLineInformation works on the
 * raw arguments instead and answers the help and version options.
 */
#include "app/CommandLine.h"

#include "document/DocumentFormat.h"

#include <cstdio>

namespace {

// Reads exactly count integers after the switch; false when one is missing.
bool ReadNumbers(const CString& text, int* values, int count)
{
    const char* p = LPCTSTR(text) + 2;
    for (int i = 0; i < count; ++i) {
        int used = 0;
        // %n stores how many characters were read but does not add to sscanf's result, so 1 means
        // success. For "/N 3 120" the first round reads " 3" and moves on by 2, the second reads "
        // 120".
        if (std::sscanf(p, "%d%n", &values[i], &used) != 1)
            return false;
        p += used;
    }
    return true;
}

bool PagesInRange(int pages) { return pages >= CommandLine::kMinPages && pages <= CommandLine::kMaxPages; }

// A switch is a word of its own at the start: paths here begin with '/'
// and may well hold "/N" ("/home/Nathalie/...").
bool StartsWithSwitch(const CString& text, const char* sw)
{
    // The length is tested first, so a bare switch is accepted without looking at a third
    // character.
    return text.Left(2) == sw && (text.GetLength() == 2 || text[2] == ' ');
}

} // namespace

CommandLine CommandLine::Parse(const CString& text)
{
    CommandLine line;
    CString rest = text;
    rest.Trim();
    // Once /A is removed the rest is read as if it stood alone: "/A /N 2 5" goes on as "/N 2 5".
    // An /A further back is not looked for.
    if (StartsWithSwitch(rest, "/A")) {
        line.advancedMode = true;
        rest = rest.Mid(2);
        rest.Trim();
    }
    if (rest.IsEmpty())
        return line;
    if (StartsWithSwitch(rest, "/N")) {
        int values[2] = {};
        // The page range is checked only after both numbers were read. The values are stored even
        // when refused, with 0 for those not reached.
        line.kind = ReadNumbers(rest, values, 2) && PagesInRange(values[0]) ? NewOnPaper : Refused;
        line.pages = values[0];
        line.paperId = values[1];
        return line;
    }
    if (StartsWithSwitch(rest, "/G")) {
        int values[11] = {};
        line.kind = ReadNumbers(rest, values, 11) && PagesInRange(values[0]) ? NewOnGrid : Refused;
        line.pages = values[0];
        // The first number is the page count, so grid entry 0 comes from values[1] and entry 9
        // from values[10].
        for (int i = 0; i < 10; ++i)
            line.grid[size_t(i)] = values[i + 1];
        return line;
    }
    // The path is the whole remaining text, spaces included; whether such a file exists is not
    // checked here.
    line.kind = Document;
    line.path = rest;
    return line;
}

std::string CommandLineInformation(int argc, const char* const* argv)
{
    // Starts after the program name, and the first option recognised decides. An empty result
    // means that neither was given.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i] ? argv[i] : "";
        if (arg == "--version")
            return std::string(kFileProductName) + " 5 - " + kFileProductVersion + "\n";
        if (arg == "--help" || arg == "-h")
            return "Utilisation : pavonel [/A] [document | /N pages papier | /G pages valeurs]\n"
                   "Crée et imprime des étiquettes, des cartes de visite, des pochettes de CD\n"
                   "et des cartes de vœux.\n"
                   "\n"
                   "Sans argument, l'assistant de démarrage propose de créer ou d'ouvrir un document.\n"
                   "  document        ouvre ce document (.qvs, .qvt, .qvx)\n"
                   "  /N pages papier crée un document du nombre de pages donné\n"
                   "                  sur le papier du catalogue de ce numéro\n"
                   "  /G pages valeurs\n"
                   "                  crée un document sur une grille d'étiquettes : pas\n"
                   "                  horizontal et vertical, largeur et hauteur d'étiquette,\n"
                   "                  origine x et y, options A et B, colonnes, lignes\n"
                   "  /A              mode auteur (placé en premier)\n"
                   "  -h, --help      affiche cette aide et quitte\n"
                   "  --version       affiche la version et quitte\n"
                   "\n"
                   "Les options de Qt (-platform, -display, -style...) sont acceptées.\n";
    }
    return {};
}
