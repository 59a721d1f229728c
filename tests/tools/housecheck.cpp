// The house rules that a reader of the sources relies on, checked over the
// whole tree: every #include runs down the floors, the view's header stays
// short, and message maps and string calls name their ids.
//
//   housecheck SOURCE_DIR
//
// Prints each fault as "file:line: what" and exits 1 when there is one.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The floors, lowest first: a file includes only files of its own floor or
// of floors below it. The folders beside (the companion program and the
// thumbnailer) take what they need from the model and below, and nothing of
// the floors includes them. ARCHITECTURE.md lists the same floors.
const std::map<std::string, int> kFloors = {
    {"platform", 0},
    {"resources", 1},  {"widgets", 1},
    {"drawing", 2},    {"document", 2}, {"undo", 2},    {"text", 2},   {"graphictext", 2},
    {"pictures", 2},   {"figures", 2},  {"tables", 2},  {"data", 2},
    {"view", 3},
    {"app", 4},
};
const std::vector<std::string> kBeside = {"vodevisetool", "thumbnail", "icons"};
constexpr int kModelFloor = 2;
const char* const kFloorNames[] = {"platform", "resources and widgets", "the model", "view", "app"};

// The view's header, kept to a reader's length.
constexpr const char* kViewHeader = "view/CTavixView.h";
constexpr int kViewHeaderLimit = 400;

// The calls whose first argument is a string id.
const std::regex kStringCall(R"(\b(LoadString|AfxMessageBox|AfxFormatString[12]|ShowMessage|SetMessageText|SetPromptText)\s*\(\s*([0-9]+)\b)");
const std::regex kInclude(R"(^\s*#\s*include\s*"([^"/]+)/[^"]*")");
const std::regex kMapEntry(R"(\bON_[A-Z_]+\s*\(([^)]*)\))");
const std::regex kNumber(R"(^\s*[0-9]+\s*$)");

struct Fault {
    std::string file;
    int line;
    std::string what;
};

bool IsBeside(const std::string& folder)
{
    return std::find(kBeside.begin(), kBeside.end(), folder) != kBeside.end();
}

// The fault of one include, or empty.
std::string IncludeFault(const std::string& from, const std::string& to)
{
    if (from == to)
        return {};
    const auto target = kFloors.find(to);
    if (IsBeside(from)) {
        if (target != kFloors.end() && target->second > kModelFloor)
            return "the folder beside includes " + to + "/, above the model";
        return {};
    }
    const auto source = kFloors.find(from);
    if (source == kFloors.end())
        return {};
    if (IsBeside(to))
        return "includes " + to + "/, which sits beside the floors";
    if (target != kFloors.end() && target->second > source->second)
        return std::string("includes ") + to + "/ (" + kFloorNames[target->second] + ") from " +
               kFloorNames[source->second] + ", a floor below";
    return {};
}

void CheckFile(const fs::path& root, const fs::path& path, std::vector<Fault>& faults)
{
    const std::string rel = fs::relative(path, root).generic_string();
    const std::string folder = rel.substr(0, rel.find('/'));
    std::ifstream in(path);
    std::string line;
    int number = 0;
    bool inMap = false;
    while (std::getline(in, line)) {
        ++number;
        const std::string code = line.substr(0, line.find("//"));
        std::smatch m;
        if (std::regex_search(code, m, kInclude))
            if (std::string fault = IncludeFault(folder, m[1]); !fault.empty())
                faults.push_back({rel, number, fault});
        if (code.find("BEGIN_MESSAGE_MAP") != std::string::npos)
            inMap = true;
        if (inMap && std::regex_search(code, m, kMapEntry)) {
            std::string args = m[1];
            // Every argument but the handler's name is an id or a code.
            size_t start = 0;
            for (size_t comma = args.find(','); comma != std::string::npos; comma = args.find(',', start)) {
                if (std::regex_match(args.substr(start, comma - start), kNumber))
                    faults.push_back({rel, number, "a message map entry holds a number: " + m.str(0)});
                start = comma + 1;
            }
        }
        if (code.find("END_MESSAGE_MAP") != std::string::npos)
            inMap = false;
        for (auto it = std::sregex_iterator(code.begin(), code.end(), kStringCall); it != std::sregex_iterator(); ++it)
            faults.push_back({rel, number, "a string id passed as a number: " + it->str(0)});
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: housecheck SOURCE_DIR\n";
        return 2;
    }
    const fs::path root = argv[1];
    std::vector<Fault> faults;
    std::vector<std::string> folders = kBeside;
    for (const auto& [folder, floor] : kFloors)
        folders.push_back(folder);
    for (const std::string& folder : folders) {
        if (!fs::is_directory(root / folder)) {
            faults.push_back({folder, 0, "the folder is missing"});
            continue;
        }
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            const std::string ext = entry.path().extension().string();
            if (entry.is_regular_file() && (ext == ".cpp" || ext == ".h"))
                CheckFile(root, entry.path(), faults);
        }
    }
    std::ifstream header(root / kViewHeader);
    int lines = 0;
    for (std::string line; std::getline(header, line);)
        ++lines;
    if (lines >= kViewHeaderLimit)
        faults.push_back({kViewHeader, lines, "the header has " + std::to_string(lines) + " lines, not under " +
                                                  std::to_string(kViewHeaderLimit)});
    std::sort(faults.begin(), faults.end(),
              [](const Fault& a, const Fault& b) { return a.file != b.file ? a.file < b.file : a.line < b.line; });
    for (const Fault& f : faults)
        std::cout << f.file << ':' << f.line << ": " << f.what << '\n';
    if (!faults.empty()) {
        std::cout << faults.size() << " fault(s)\n";
        return 1;
    }
    std::cout << "every include runs down the floors; ids are named\n";
    return 0;
}
