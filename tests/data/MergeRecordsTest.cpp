// The records of a merge source: queries and their clause text, moves,
// search, selection, statements and column changes, over the same six
// clients as a CSV file, an .xlsx workbook and an SQLite table.
#include "data/CMergeDataSource.h"

#include "platform/win/AfxMessageBox.h"
#include "tests/data/MergeTestUtil.h"

#include <gtest/gtest.h>

using namespace merge_test;

namespace {

// Nom, Ville, Note, a]b, Actif. Martin has no town; Leroy's is empty (null
// in the CSV and the workbook, "" in SQLite); Petit lives in "Nom".
const char* const kClients[] = {"O'Brien", "Dupont", "Martin", "Durand", "Petit", "Leroy"};

// Tests reach a source either by looping over all or by position: all[0] is the CSV, all[1] the
// workbook, all[2] the SQLite table. Adding a source anywhere but at the end breaks those indexes.
struct ClientSources {
    explicit ClientSources(const MergeScene& scene)
    {
        // The row order matters: tests name records by number from 1, so 2 is Dupont and 4 is
        // Durand in each source. The values are chosen too: "Paris" and "paris" show that case is
        // ignored, "50%", "a_b" and "axb" that SQL wildcards stay plain characters, and "a]b" that
        // a bracket in a field name is escaped.
        scene.Write("clients.csv", "Nom;Ville;Note;a]b;Actif\r\n"
                                   "O'Brien;Paris;12;x;1\r\nDupont;paris;5;50%;0\r\nMartin;;7;a_b;1\r\n"
                                   "Durand;Lyon;20;axb;0\r\nPetit;Nom;3;y;1\r\nLeroy;;9;z;0\r\n");
        sqlite = scene.Database("clients.sqlite",
                                "CREATE TABLE Clients (Nom TEXT, Ville TEXT, Note INTEGER, \"a]b\" TEXT, Actif BOOLEAN);"
                                "INSERT INTO Clients VALUES ('O''Brien', 'Paris', 12, 'x', 1), ('Dupont', 'paris', 5,"
                                " '50%', 0), ('Martin', NULL, 7, 'a_b', 1), ('Durand', 'Lyon', 20, 'axb', 0),"
                                " ('Petit', 'Nom', 3, 'y', 1), ('Leroy', '', 9, 'z', 0);");
        all.emplace_back("csv", Opened(scene.Folder(), "clients#csv", "Text;"));
        all.emplace_back("xlsx", Opened(Fixture("clients.xlsx"), "Clients", ""));
        all.emplace_back("sqlite", Opened(sqlite, "Clients", ""));
    }
    // Kept beyond the constructor because the last test deletes this file under an open source.
    CString sqlite;
    std::vector<std::pair<const char*, std::unique_ptr<CMergeDataSource>>> all;
};

// The names of the query's records, in order; the source ends on record 1.
std::vector<CString> Walk(CMergeDataSource& s)
{
    std::vector<CString> names;
    s.MoveFirst(0);
    // The do loop reads a record before it moves, so an empty result has to be kept out of it.
    // MoveNext returns false on the last record, which ends the walk without reading that record
    // twice.
    if (s.m_nRecords > 0)
        do
            names.push_back(Values(s)[0]);
        while (s.MoveNext(0));
    s.MoveFirst(0);
    return names;
}

// Turns literals into the same vector type that Walk and Names return, so EXPECT_EQ compares names
// and order at once.
std::vector<CString> List(std::initializer_list<const char*> names)
{
    return std::vector<CString>(names.begin(), names.end());
}

// Sets the flags and their count by hand, without moving the current record. Record numbers start
// at 1 but m_pSelection at 0, so {2, 4} sets entries 1 and 3. Both parts must agree, hence the
// count is rebuilt with the flags.
void Select(CMergeDataSource& s, std::initializer_list<int> records)
{
    s.m_nSelected = 0;
    for (int r = 1; r <= s.m_nRecords; ++r) {
        s.m_pSelection[r - 1] = std::find(records.begin(), records.end(), r) != records.end();
        s.m_nSelected += s.m_pSelection[r - 1];
    }
}

} // namespace

TEST(MergeRecords, RequeryKeepsOrDropsTheFilterAndTheSelection)
{
    MergeScene scene;
    ClientSources sources(scene);
    for (auto& [kind, source] : sources.all) {
        ASSERT_TRUE(source) << kind;
        CMergeDataSource& s = *source;
        EXPECT_EQ(s.m_nRecords, 6) << kind;
        EXPECT_TRUE(s.Requery(" WHERE [Ville] = \"Paris\"")) << kind;
        EXPECT_EQ(s.m_nRecords, 2) << kind; // "paris" too
        EXPECT_EQ(Walk(s), List({"O'Brien", "Dupont"})) << kind;
        // Leaves entry 0 clear and entry 1 set, a pattern that differs from "all selected", so a
        // reset by the next Requery would show.
        Select(s, {2});
        // "REINIT" runs the current filter again, while an empty text, further down, removes it.
        EXPECT_TRUE(s.Requery("REINIT")) << kind;
        EXPECT_EQ(s.GetFilter(), CString(" WHERE [Ville] = \"Paris\"")) << kind;
        EXPECT_EQ(s.m_nSelected, 1) << kind; // the same count keeps the choice
        EXPECT_EQ(s.m_pSelection[0], 0) << kind;
        EXPECT_TRUE(s.Requery("")) << kind;
        EXPECT_EQ(s.m_nRecords, 6) << kind;
        EXPECT_EQ(s.m_nSelected, 6) << kind; // another count selects all again
        EXPECT_EQ(s.GetFilter(), CString()) << kind;
        // False here means that no record was found, not that the clause was refused: the query
        // did run and the count drops to 0.
        EXPECT_FALSE(s.Requery(" WHERE [Nom] = \"Personne\"")) << kind;
        EXPECT_EQ(s.m_nRecords, 0) << kind;
    }
}

TEST(MergeRecords, MovesStopAtTheEndsAndFollowTheSelection)
{
    MergeScene scene;
    ClientSources sources(scene);
    for (auto& [kind, source] : sources.all) {
        ASSERT_TRUE(source) << kind;
        CMergeDataSource& s = *source;
        // The argument of the moves chooses the records they stop on: 1 the selected ones only, 0
        // all of them. With 2 and 4 selected, both kinds of step give different results from the
        // same place.
        Select(s, {2, 4});
        s.GoToRecord(4);
        EXPECT_FALSE(s.MoveNext(1)) << kind; // nothing selected after 4
        EXPECT_EQ(s.m_nCurrent, 4) << kind;
        // Record 5 is not selected, so the next MovePrev(1) also shows that a selected move may
        // start from an unselected record.
        EXPECT_TRUE(s.MoveNext(0)) << kind;
        EXPECT_EQ(s.m_nCurrent, 5) << kind;
        EXPECT_TRUE(s.MovePrev(1)) << kind;
        EXPECT_EQ(s.m_nCurrent, 4) << kind;
        EXPECT_EQ(Values(s)[0], CString("Durand")) << kind;
        EXPECT_TRUE(s.MovePrev(1)) << kind;
        EXPECT_EQ(s.m_nCurrent, 2) << kind;
        EXPECT_FALSE(s.MovePrev(1)) << kind;
        EXPECT_EQ(s.m_nCurrent, 2) << kind;
        s.MoveFirst(1);
        EXPECT_EQ(s.m_nCurrent, 2) << kind;
        s.MoveLast(1);
        EXPECT_EQ(s.m_nCurrent, 4) << kind;
        s.MoveLast(0);
        EXPECT_FALSE(s.MoveNext(0)) << kind;
        Select(s, {});
        s.MoveFirst(1);
        EXPECT_EQ(s.m_nCurrent, 6) << kind; // none selected: the last
        // The mirror of the case above: looking for a selected record from the end and finding
        // none, it stops on record 1.
        s.MoveLast(1);
        EXPECT_EQ(s.m_nCurrent, 1) << kind;
        EXPECT_FALSE(s.MovePrev(0)) << kind;
        // Pairs of a requested record and the one reached. Numbers out of range are brought to the
        // nearest end: 99 gives 6, 0 and -4 give 1.
        for (auto [to, at] : {std::pair{99, 6}, {3, 3}, {0, 1}, {-4, 1}}) {
            s.GoToRecord(to);
            EXPECT_EQ(s.m_nCurrent, at) << kind << " " << to;
            EXPECT_EQ(Values(s)[0], CString(kClients[at - 1])) << kind << " " << to;
        }
    }
}

TEST(MergeRecords, FindRecordByFamily)
{
    MergeScene scene;
    ClientSources sources(scene);
    // As the rows show, direction 1 searches forward, 0 backward, and 2 forward and then backward.
    // Kind 0 finds the text inside the field, 1 compares the whole field without regard to case, 2
    // compares with number and leaves text unused. The search starts beside the current record:
    // "PARIS" from record 1 finds 2, not 1. An asterisk is an ordinary character here, so "*"
    // finds nothing.
    struct Case {
        int from;
        const char* field;
        const char* text;
        int direction, kind, number;
        int found; // 0: not found, the source stays
    } dao[] = {
        {3, "Nom", "O'Brien", 2, 1, 0, 1}, // forward fails, then backward
        {3, "Nom", "O'Brien", 1, 1, 0, 0},
        {1, "Nom", "ur", 1, 0, 0, 4},
        {1, "Ville", "PARIS", 1, 1, 0, 2},
        {1, "Note", "", 1, 2, 20, 4},
        {1, "Ville", "", 1, 1, 0, 3}, // an empty text finds an empty field
        {4, "Ville", "", 1, 1, 0, 6},
        {1, "a]b", "50%", 1, 0, 0, 2},
        {1, "a]b", "a_b", 1, 0, 0, 3},
        {3, "a]b", "a_b", 1, 0, 0, 0}, // "axb" does not match
        {6, "Nom", "*", 0, 0, 0, 0},
        {6, "Nom", "D", 0, 0, 0, 4},
    };
    for (auto& [kind, source] : sources.all) {
        ASSERT_TRUE(source) << kind;
        CMergeDataSource& s = *source;
        // The table holds for provider 0 only; the workbook is checked on its own after the loop.
        if (s.m_nProvider != 0)
            continue;
        for (const Case& c : dao) {
            // A hit moves the source, so each row must set its own starting record.
            s.GoToRecord(c.from);
            EXPECT_EQ(s.FindRecord(c.field, c.text, c.direction, c.kind, c.number), c.found != 0)
                << kind << " " << c.field << " " << c.text;
            EXPECT_EQ(s.m_nCurrent, c.found ? c.found : c.from) << kind << " " << c.field << " " << c.text;
        }
        // The search ignores the selection.
        Select(s, {1});
        // Durand is record 4 and not selected, yet is found. The same situation in the workbook
        // below gives a miss.
        s.GoToRecord(1);
        EXPECT_TRUE(s.FindRecord("Nom", "Durand", 1, 1, 0));
        EXPECT_EQ(s.m_nCurrent, 4);
    }
    // The workbook's family walks the selected records' display texts and
    // comes back on a miss.
    CMergeDataSource& x = *sources.all[1].second;
    ASSERT_EQ(x.m_nProvider, 2);
    // All but record 4, Durand, the only name that contains "ur".
    Select(x, {1, 2, 3, 5, 6});
    x.GoToRecord(1);
    EXPECT_FALSE(x.FindRecord("Nom", "ur", 1, 0, 0)); // Durand is not selected
    EXPECT_EQ(x.m_nCurrent, 1);
    EXPECT_EQ(Values(x)[0], CString("O'Brien"));
    x.GoToRecord(6);
    // Backward from 6: Petit does not match, Durand is skipped as unselected, Martin does not
    // match, and Dupont on record 2 does.
    EXPECT_TRUE(x.FindRecord("Nom", "Du", 0, 0, 0));
    EXPECT_EQ(x.m_nCurrent, 2);
    EXPECT_TRUE(x.FindRecord("Ville", "Nom", 1, 1, 0));
    EXPECT_EQ(x.m_nCurrent, 5);
}

TEST(MergeRecords, ClauseTextRowsAndResults)
{
    MergeScene scene;
    ClientSources sources(scene);
    // An empty names list means that the clause is valid but finds nothing. In the row on AND
    // before OR, O'Brien (12) and Dupont (5) stay although their notes are under 15, because the
    // note condition binds to Lyon alone; grouping the OR first would leave only Durand.
    struct Case {
        const char* clause;
        std::vector<CString> names;
    } cases[] = {
        {" WHERE [Nom] = \"Dupont\"", List({"Dupont"})},
        {" WHERE [Nom] <> \"Dupont\"", List({"O'Brien", "Martin", "Durand", "Petit", "Leroy"})},
        {" WHERE [Nom] < \"e\"", List({"Dupont", "Durand"})},
        {" WHERE [Note] <= 7", List({"Dupont", "Martin", "Petit"})},
        {" WHERE [Note] > 9", List({"O'Brien", "Durand"})},
        {" WHERE [Note] >= 9.5 OR [Note] = -1", List({"O'Brien", "Durand"})},
        {" WHERE ([Ville] IS NULL OR [Ville]=\"\")", List({"Martin", "Leroy"})},
        {" WHERE ([Ville] IS NOT NULL AND [Ville]<>\"\")", List({"O'Brien", "Dupont", "Durand", "Petit"})},
        {" WHERE [Actif]", List({"O'Brien", "Martin", "Petit"})},
        {" WHERE NOT [Actif]", List({"Dupont", "Durand", "Leroy"})},
        {" WHERE [Nom] LIKE \"d*\"", List({"Dupont", "Durand"})},
        {" WHERE [Nom] NOT LIKE \"*r*\" AND [Nom] LIKE \"?e*\"", List({"Petit"})},
        // AND before OR.
        {" WHERE [Ville] = \"Paris\" OR [Ville] = \"Lyon\" AND [Note] > 15", List({"O'Brien", "Dupont", "Durand"})},
        {" WHERE [a]]b] = \"x\"", List({"O'Brien"})},
        {" WHERE [a]]b] LIKE \"*%\"", List({"Dupont"})},
        {" WHERE [Ville] = \"Nom\"", List({"Petit"})}, // a text, though a field is named Nom
        {" WHERE [Nom] = \"O'Brien\"", List({"O'Brien"})},
        {" WHERE [Nom] = \"say \"\"hi\"\"\"", List({})},
        {" ORDER BY [Ville] DESC, [Nom] ASC", List({"Dupont", "O'Brien", "Petit", "Durand", "Leroy", "Martin"})},
        {" WHERE [Note] < 10 ORDER BY [Note] DESC", List({"Leroy", "Martin", "Dupont", "Petit"})},
    };
    for (auto& [kind, source] : sources.all) {
        ASSERT_TRUE(source) << kind;
        // Parse checks bracketed names against this list, where the field is written a]b; only the
        // clause doubles the bracket.
        std::vector<CString> fields = Names(*source);
        for (const Case& c : cases) {
            // Text to rows and back, byte for byte.
            MergeFilter filter;
            CString refused;
            ASSERT_TRUE(MergeFilter::Parse(c.clause, fields, filter, refused)) << c.clause << " " << refused.str();
            EXPECT_EQ(filter.Render(), CString(c.clause));
            // Parsing the rendered text again must give the same text, so a filter can pass
            // between rows and text repeatedly without drifting.
            MergeFilter again;
            ASSERT_TRUE(MergeFilter::Parse(filter.Render(), fields, again, refused));
            EXPECT_EQ(again.Render(), filter.Render());
            EXPECT_EQ(source->Requery(c.clause), !c.names.empty()) << kind << c.clause;
            if (!c.names.empty()) {
                EXPECT_EQ(source->m_nRecords, int(c.names.size())) << kind << c.clause;
                // Order counts here. Sorting by Ville descending, the two Paris towns are equal,
                // so Nom puts Dupont before O'Brien. Leroy precedes Martin in each source, but for
                // different reasons: in SQLite "" sorts above NULL, elsewhere both are null and
                // Nom decides.
                EXPECT_EQ(Walk(*source), c.names) << kind << c.clause;
            }
        }
        // Rows to text: the filter dialogs' rows, as the sources read them.
        MergeFilter rows;
        // The boolean marks a number, so 10 is written without quotes. The last member is the word
        // that joins a condition to the one before it, Where for the first. Empty needs no value
        // and becomes a bracketed pair of tests, which keeps its inner OR apart from the following
        // AND.
        rows.conditions = {{"Nom", MergeCondition::Equal, "O'Brien", false, MergeCondition::Where},
                           {"Ville", MergeCondition::Empty, "", false, MergeCondition::Or},
                           {"Note", MergeCondition::Greater, "10", true, MergeCondition::And}};
        rows.sortKeys = {{"a]b", true}};
        EXPECT_EQ(rows.Render(), CString(" WHERE [Nom] = \"O'Brien\" OR ([Ville] IS NULL OR [Ville]=\"\")"
                                         " AND [Note] > 10 ORDER BY [a]]b] DESC"));
        // Martin and Leroy have no town, but their notes, 7 and 9, fail the AND with "> 10", so
        // only the name condition finds a record.
        EXPECT_TRUE(source->Requery(rows.Render()));
        EXPECT_EQ(Walk(*source), List({"O'Brien"}));
    }
}

TEST(MergeRecords, ClausesOutsideTheGrammarAreRefusedUnrun)
{
    MergeScene scene;
    ClientSources sources(scene);
    // refused is the piece of the clause that the message quotes, the first one that does not fit.
    // Control characters are shown as question marks. In the last row six conditions are accepted
    // and the seventh, on "g", is refused at its field name.
    struct Case {
        const char* clause;
        const char* refused;
    } cases[] = {
        {" WHERE [Nom] = \"x\"; DROP TABLE [Clients]", ";"},
        {" WHERE [Nom] IN (SELECT [Nom] FROM [Clients])", "IN"},
        {" WHERE [Nom] = \"x\" UNION SELECT * FROM sqlite_master", "UNION"},
        {" WHERE upper([Nom]) = \"X\"", "upper"},
        {" WHERE [Nom] = \"x\" -- tout", "--"},
        {" WHERE [Nom] = \"x\" /* tout */", "/*"},
        {" WHERE [Inconnu] = \"x\"", "[Inconnu]"},
        {" WHERE [Nom] = \"x", "\"x"},
        {" WHERE [Nom] = [Ville]", "[Ville]"},
        {" WHERE [Nom] LIKE 3", "3"},
        {"Ville='Lyon'", "Ville"},
        {" WHERE [Nom] = \"x\" \x01\x02", "??"},
        {" WHERE [Nom] = \"a\" OR [Nom] = \"b\" OR [Nom] = \"c\" OR [Nom] = \"d\" OR [Nom] = \"e\" OR [Nom] = \"f\""
         " OR [Nom] = \"g\"",
         "[Nom]"},
    };
    for (auto& [kind, source] : sources.all) {
        ASSERT_TRUE(source) << kind;
        CMergeDataSource& s = *source;
        // A filter that works and gives 2 records, not 6, so that the checks below can tell "kept"
        // from "reset".
        ASSERT_TRUE(s.Requery(" WHERE [Ville] = \"Paris\""));
        // Empties the log of what the accepted query just prepared; otherwise the check for an
        // empty log would fail on the first clause.
        s.TakeAuthorizerLog();
        for (const Case& c : cases) {
            // A new script for each clause starts its count at zero, so one box means one per
            // refusal. The count is an ASSERT because the next check reads the first box.
            CMessageBoxScript boxes;
            EXPECT_FALSE(s.Requery(c.clause)) << kind << c.clause;
            ASSERT_EQ(boxes.Count(), 1) << kind << c.clause;
            EXPECT_EQ(boxes.Boxes()[0].text,
                      CString::FromUtf8("Le filtre des enregistrements n'est pas appliqué : « ") + c.refused +
                          CString::FromUtf8(" » n'y est pas admis."))
                << kind << c.clause;
            EXPECT_TRUE(s.TakeAuthorizerLog().empty()) << kind << c.clause; // nothing prepared
            // The former filter and records stay.
            EXPECT_EQ(s.GetFilter(), CString(" WHERE [Ville] = \"Paris\"")) << kind;
            EXPECT_EQ(s.m_nRecords, 2) << kind;
        }
    }
}

TEST(MergeRecords, CopySelectionNeedsAsManyRecords)
{
    MergeScene scene;
    ClientSources sources(scene);
    CMergeDataSource& from = *sources.all[0].second;
    CMergeDataSource& to = *sources.all[2].second;
    Select(from, {2, 5});
    // The current record is set as well, since CopySelection carries it over along with the flags.
    from.GoToRecord(5);
    to.CopySelection(from);
    EXPECT_EQ(to.m_nSelected, 2);
    EXPECT_EQ(to.m_pSelection[1], 1);
    EXPECT_EQ(to.m_pSelection[0], 0);
    EXPECT_EQ(to.m_nCurrent, 5);
    EXPECT_EQ(Values(to)[0], CString("Petit"));
    // Leaves the CSV with 2 records, O'Brien (12) and Durand (20), against 6 in the SQLite source.
    // The counts differ, so the copy must change nothing.
    ASSERT_TRUE(from.Requery(" WHERE [Note] > 9"));
    // A selection unlike the one copied before, so that an unwanted copy would show.
    Select(to, {1});
    to.CopySelection(from);
    EXPECT_EQ(to.m_nSelected, 1);
    EXPECT_EQ(to.m_pSelection[1], 0);
}

TEST(MergeRecords, StatementsAndColumnsOnTheProgramsOwnFiles)
{
    MergeScene scene;
    ClientSources sources(scene);
    // Text, workbook and Access sources are read-only.
    CMergeDataSource& csv = *sources.all[0].second;
    EXPECT_FALSE(csv.ExecuteSql("UPDATE \"clients#csv\" SET \"Nom\" = 'x'", TRUE));
    EXPECT_EQ(csv.AddColumn("Pays", "TEXT"), 0);
    EXPECT_EQ(csv.DropColumn(0), 0);

    CMergeDataSource& s = *sources.all[2].second;
    // The values fill the question marks in order: Lille is the town, Martin the name. Martin's
    // NULL town thus becomes a value that the comparison with "Paris" further down can accept.
    EXPECT_TRUE(s.ExecuteSql("UPDATE \"Clients\" SET \"Ville\" = ? WHERE \"Nom\" = ?", {"Lille", "Martin"}, TRUE));
    {
        CMessageBoxScript boxes({IDOK});
        // Two statements in one text are refused with a message. The queries that follow still
        // read Clients, so the DROP did not run.
        EXPECT_FALSE(s.ExecuteSql("UPDATE \"Clients\" SET \"Note\" = 0; DROP TABLE \"Clients\"", TRUE));
        EXPECT_EQ(boxes.Count(), 1);
    }
    ASSERT_TRUE(s.Requery(" WHERE [Ville] <> \"Paris\" ORDER BY [Nom] ASC"));
    EXPECT_EQ(Walk(s), List({"Durand", "Leroy", "Martin", "Petit"}));
    // A field named with ']' and '"', added then dropped; the filter stays.
    const CString odd = "Pays ]\"x\"";
    // AddColumn returns 1 when the column is added, 0 when it is refused. The new field goes last:
    // the five fields hold indexes 0 to 4, so it gets 5.
    EXPECT_EQ(s.AddColumn(odd, "TEXT"), 1);
    EXPECT_EQ(s.m_nFields, 6);
    EXPECT_EQ(s.FindField(odd), 5);
    EXPECT_EQ(s.GetFilter(), CString(" WHERE [Ville] <> \"Paris\" ORDER BY [Nom] ASC"));
    EXPECT_EQ(s.m_nRecords, 4);
    // DropColumn takes the index of the field, counted from 0, not its name.
    EXPECT_EQ(s.DropColumn(5), 1);
    EXPECT_EQ(s.m_nFields, 5);
    EXPECT_EQ(s.FindField(odd), -1);
    {
        // A duplicate, in another case too: reported, 0, the source works.
        for (const char* name : {"Ville", "VILLE"}) {
            CMessageBoxScript boxes({IDOK});
            EXPECT_EQ(s.AddColumn(name, "TEXT"), 0) << name;
            EXPECT_EQ(boxes.Count(), 1) << name;
            EXPECT_EQ(s.m_nFields, 5);
            // The filter still finds records, so true shows that the source is open and usable
            // after the refusal.
            EXPECT_TRUE(s.Requery("REINIT"));
        }
        CMessageBoxScript boxes({IDOK});
        // The type is checked like the name: text that runs on past a type is refused with one
        // message and 0.
        EXPECT_EQ(s.AddColumn("Pays", "TEXT); DROP TABLE x; --"), 0);
        EXPECT_EQ(boxes.Count(), 1);
    }
    // After dropping field 3 the former field 4 is field 3.
    EXPECT_EQ(s.DropColumn(3), 1);
    EXPECT_EQ(Names(s), List({"Nom", "Ville", "Note", "Actif"}));
    // A source whose file is gone cannot reopen.
    ASSERT_TRUE(QFile::remove(sources.sqlite.ToQString()));
    CMessageBoxScript boxes({IDOK});
    // 2 is a result of its own, apart from 0 for a refusal that leaves the source working: here
    // the source could not be opened again.
    EXPECT_EQ(s.AddColumn("Pays", "TEXT"), 2);
}
