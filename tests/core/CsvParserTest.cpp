/*
 * Pins down how the CSV parser reads text and files, edits rows, writes them back and turns them
 * into an SQL statement. Parsing happens in the constructor, which throws csv::Error on bad input,
 * so the error cases only need to construct a parser. The text cases compare whole tables through
 * rowsOf(), the file cases work on a temporary file per test, and the last SQL case runs the
 * statement in an in-memory SQLite database to compare what was stored.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

#include "core/csv/Parser.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

struct ParseCase {
    const char* name;
    std::string text;
    std::vector<std::string> header;
    Rows rows;
    // When this is set, header and rows are not looked at.
    std::string error;  // empty when parsing succeeds
};

// Copies the table out through the parser's own indexing, so one comparison covers row count, row
// lengths and values.
Rows rowsOf(csv::Parser& parser) {
    Rows rows;
    for (unsigned r = 0; r < parser.rowCount(); ++r) {
        const csv::Row& row = parser[r];
        std::vector<std::string> values;
        for (std::size_t i = 0; i < row.size(); ++i) {
            values.push_back(row[i]);
        }
        rows.push_back(values);
    }
    return rows;
}

TEST(CsvParser, ParsesTextIntoHeaderAndRows) {
    const std::string corrupted = "CSVparser : corrupted data !";
    // Each row must have as many values as the header has names. A line holding only a carriage
    // return counts as one value trimmed to empty, so it fits one column but is corrupted under
    // two. In the stray quote case the field is x"y, a line feed, then 2"; dropping its first and
    // last characters loses the x and the closing quote but keeps the inner one.
    const ParseCase cases[] = {
        {"blanks around a header name", "a, b ,c\n1,2,3", {"a", "b", "c"}, {{"1", "2", "3"}}, ""},
        {"values trimmed", "a,b\n 1 ,\t2\r\n", {"a", "b"}, {{"1", "2"}}, ""},
        {"quoted comma", "a,b,c\n1,\"x,y\",3", {"a", "b", "c"}, {{"1", "x,y", "3"}}, ""},
        {"doubled quotes stay", "a\n\"x\"\"y\"", {"a"}, {{"x\"\"y"}}, ""},
        {"value over two lines",
         "a,b\n1,\"x\ny\"\n2,3",
         {"a", "b"},
         {{"1", "x\ny"}, {"2", "3"}},
         ""},
        {"empty lines skipped", "\na,b\n\n1,2\n\n", {"a", "b"}, {{"1", "2"}}, ""},
        {"header only", "a,b\n", {"a", "b"}, {}, ""},
        {"trailing separator adds no column", "a,b,\n1,2", {"a", "b"}, {{"1", "2"}}, ""},
        {"two separators add an empty name", "a,,b\n1,2,3", {"a", "", "b"}, {{"1", "2", "3"}}, ""},
        {"quotes mean nothing in the header", "\"a,b\"\n1,2", {"\"a", "b\""}, {{"1", "2"}}, ""},
        {"empty values", "a,b,c\n,,\n", {"a", "b", "c"}, {{"", "", ""}}, ""},
        // CRLF files: the carriage return after a closing quote must not eat the last letter.
        {"quoted last field in a CRLF file",
         "a,b\r\n1,\"xy\"\r\n2,\"z\"\r\n",
         {"a", "b"},
         {{"1", "xy"}, {"2", "z"}},
         ""},
        {"blanks around a quoted field", "a,b\n \"x\" , \" y \" \n", {"a", "b"}, {{"x", "y"}}, ""},
        {"carriage-return line under one column", "a\n\r\n1", {"a"}, {{""}, {"1"}}, ""},
        {"carriage-return line under two columns", "a,b\n1,2\n\r\n", {}, {}, corrupted},
        {"one value too many", "a,b\n1,2,3", {}, {}, corrupted},
        {"one value too few", "a,b\n1", {}, {}, corrupted},
        // Quote removal is positional: the first and last characters go, whatever they are.
        {"stray quote joins the next line",
         "a,b,c\n1,x\"y\n2\",3",
         {"a", "b", "c"},
         {{"1", "\"y\n2", "3"}},
         ""},
        {"unterminated quote at the end", "a,b\n1,\"open\n2,3\n", {}, {}, corrupted},
        {"stray quote on the last line", "a,b\n1,x\"y", {}, {}, corrupted},
        {"nothing but line feeds", "\n\n", {}, {}, "CSVparser : No Data in pure content"},
        {"empty text", "", {}, {}, "CSVparser : No Data in pure content"},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Failing cases end at the continue, since there is no parser left to inspect.
        if (!c.error.empty()) {
            try {
                csv::Parser parser(c.text, csv::ePURE, ',');
                ADD_FAILURE() << "no error";
            } catch (const csv::Error& error) {
                EXPECT_EQ(error.what(), c.error);
            }
            continue;
        }
        csv::Parser parser(c.text, csv::ePURE, ',');
        EXPECT_EQ(parser.getHeader(), c.header);
        EXPECT_EQ(parser.columnCount(), c.header.size());
        EXPECT_EQ(rowsOf(parser), c.rows);
        EXPECT_EQ(parser.getFileName(), "");
    }
}

TEST(CsvParser, HeaderFollowsTheSeparatorButRowsAreCutAtCommas) {
    // Were rows cut at the semicolon too, "1,2" would be a single value under two columns and the
    // constructor would throw.
    csv::Parser parser("a;b\n1,2", csv::ePURE, ';');
    EXPECT_EQ(parser.getHeader(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(rowsOf(parser), (Rows{{"1", "2"}}));
}

TEST(CsvParser, AccessorsThrowPastTheEnd) {
    csv::Parser parser("id,name\n1,one\n2,two", csv::ePURE);
    // With two rows and two columns, index 2 is the first one past the end. Rows, header names and
    // values each have their own message, and a missing column name gives the same message as a
    // value index out of range.
    const std::pair<std::function<void()>, std::string> cases[] = {
        {[&] { parser.getRow(2); }, "can't return this row (doesn't exist)"},
        {[&] { parser[5]; }, "can't return this row (doesn't exist)"},
        {[&] { parser.getHeaderElement(2); }, "can't return this header (doesn't exist)"},
        {[&] { parser[0][2]; }, "can't return this value (doesn't exist)"},
        {[&] { parser[0]["missing"]; }, "can't return this value (doesn't exist)"},
    };
    for (const auto& [access, message] : cases) {
        try {
            access();
            ADD_FAILURE() << "no error for " << message;
        } catch (const csv::Error& error) {
            EXPECT_EQ(error.what(), "CSVparser : " + message);
        }
    }
    EXPECT_EQ(parser.getHeaderElement(1), "name");
    EXPECT_EQ(parser[1]["name"], "two");
}

TEST(CsvParser, EditsRows) {
    csv::Parser parser("id,name\n1,one\n2,two", csv::ePURE);
    // set() changes an existing column only; an unknown name returns false and adds nothing.
    EXPECT_TRUE(parser[0].set("name", "uno"));
    EXPECT_FALSE(parser[0].set("missing", "x"));
    // An index equal to the row count appends, and added values are trimmed like parsed ones.
    // After the insert at 0 the ids are 0, 1, 2, 3, so index 5 is refused for adding and 4 for
    // deleting; deleting index 2 then removes id 2.
    EXPECT_TRUE(parser.addRow(2, {" 3 ", "three"}));
    EXPECT_TRUE(parser.addRow(0, {"0", "zero"}));
    EXPECT_FALSE(parser.addRow(5, {"9", "nine"}));
    EXPECT_FALSE(parser.deleteRow(4));
    EXPECT_TRUE(parser.deleteRow(2));
    EXPECT_EQ(rowsOf(parser), (Rows{{"0", "zero"}, {"1", "uno"}, {"3", "three"}}));

    std::ostringstream shown;
    shown << parser[1];
    // Every value is followed by the separator, the last one included.
    EXPECT_EQ(shown.str(), "1 | uno | ");
}

class CsvFile : public testing::Test {
  protected:
    // A file of its own per test and process: ctest runs these cases side by side, and other
    // build trees may run them at the same time.
    void SetUp() override {
        path_ = testing::TempDir() + "csv_parser_" +
                testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
                std::to_string(getpid()) + ".csv";
    }
    void TearDown() override { std::remove(path_.c_str()); }
    void write(const std::string& content) {
        // Binary mode keeps line endings as given, so the CRLF input and the byte comparisons
        // after sync() mean the same on every platform. The stream closes on return, before a
        // parser opens the path.
        std::ofstream out(path_, std::ios::binary);
        out << content;
    }
    std::string read() const {
        std::ifstream in(path_, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::string path_;
};

TEST_F(CsvFile, ReadsAndSyncsAFile) {
    write("id,name\r\n1,\"one\"\r\n");
    csv::Parser parser(path_, csv::eFILE);
    EXPECT_EQ(parser.getFileName(), path_);
    EXPECT_EQ(rowsOf(parser), (Rows{{"1", "one"}}));

    parser.addRow(1, {"2", "two"});
    parser.sync();
    // sync() writes plain line feeds and leaves out the quotes around "one", so the file is not
    // kept byte for byte even where its values are unchanged.
    EXPECT_EQ(read(), "id,name\n1,one\n2,two\n");
    // rowsOf() takes a non-const reference, which a temporary can't bind to; dereferencing the
    // unique_ptr gives an lvalue that lives until the comparison is done.
    EXPECT_EQ(rowsOf(*std::make_unique<csv::Parser>(path_)), (Rows{{"1", "one"}, {"2", "two"}}));

    // A text parser has no file to write.
    csv::Parser text("id\n7", csv::ePURE);
    text.sync();
    EXPECT_EQ(read(), "id,name\n1,one\n2,two\n");
}

TEST_F(CsvFile, ReportsAMissingOrEmptyFile) {
    // This has to run before write(), while the path doesn't exist yet. A file of line feeds does
    // open, so it gets the other message.
    try {
        csv::Parser parser(path_);
        ADD_FAILURE() << "no error";
    } catch (const csv::Error& error) {
        EXPECT_EQ(error.what(), "CSVparser : Failed to open " + path_);
    }
    write("\n\n");
    try {
        csv::Parser parser(path_);
        ADD_FAILURE() << "no error";
    } catch (const csv::Error& error) {
        EXPECT_EQ(error.what(), "CSVparser : No Data in " + path_);
    }
}

TEST(CsvParserSql, BuildsTheStatementText) {
    csv::Parser parser("id,name\n1,a\n2,b", csv::ePURE);
    // Names stand in backticks and values in single quotes, numbers too. Each row after the first
    // starts with the comma, so no trailing one has to be removed.
    EXPECT_EQ(parser.printSql("t"),
              "REPLACE INTO `t` \r\n"
              " (  `id` , `name`  ) \r\n"
              " VALUES \r\n"
              " (  '1' , 'a'  ) \r\n"
              ", (  '2' , 'b'  ) \r\n");
}

TEST(CsvParserSql, HeaderNamesAndTheTableStayNames) {
    csv::Parser parser("a`b,c\n1,2", csv::ePURE);
    // A backtick within a name is doubled, so a`b becomes `a``b` and doesn't end the quoted name
    // early.
    EXPECT_EQ(parser.printSql("t`x"),
              "REPLACE INTO `t``x` \r\n"
              " (  `a``b` , `c`  ) \r\n"
              " VALUES \r\n"
              " (  '1' , '2'  ) \r\n");
}

// Values with quotes of either kind, commas, line feeds and non-ASCII text must arrive in
// the table exactly as they are in the file.
TEST(CsvParserSql, StatementStoresEveryValueExactly) {
    // The apostrophe in "it's" and the one opening the last note would each close the SQL literal
    // if copied as they are. Doubled CSV quotes are not collapsed by the parser, so the stored
    // name still has two on each side of hi.
    const std::string text =
        "id,name,note\r\n"
        "1,\"say \"\"hi\"\"\",it's\r\n"
        "2,\"x,y\",\"two\nlines\"\r\n"
        "3,赵云,'); DROP TABLE seed; --\r\n";
    csv::Parser parser(text, csv::ePURE, ',');

    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &raw), SQLITE_OK);
    // Closes the database on every way out, including the early return of a failed ASSERT below.
    std::unique_ptr<sqlite3, decltype(&sqlite3_close)> db(raw, &sqlite3_close);
    ASSERT_EQ(sqlite3_exec(raw, "CREATE TABLE seed (id TEXT PRIMARY KEY, name TEXT, note TEXT)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Stays null on success, hence the check before it is streamed.
    char* message = nullptr;
    ASSERT_EQ(sqlite3_exec(raw, parser.printSql("seed").c_str(), nullptr, nullptr, &message),
              SQLITE_OK)
        << (message ? message : "");

    Rows stored;
    // The callback captures nothing, so it converts to the C function pointer SQLite expects, and
    // the rows travel through the void pointer. Returning 0 asks for the next row. If the query
    // failed, stored would stay empty and the comparison would report it.
    sqlite3_exec(
        raw, "SELECT id, name, note FROM seed ORDER BY id",
        [](void* out, int columns, char** values, char**) {
            std::vector<std::string> row;
            for (int i = 0; i < columns; ++i) {
                row.emplace_back(values[i]);
            }
            static_cast<Rows*>(out)->push_back(row);
            return 0;
        },
        &stored, nullptr);
    EXPECT_EQ(stored, (Rows{{"1", "say \"\"hi\"\"", "it's"},
                            {"2", "x,y", "two\nlines"},
                            {"3", "赵云", "'); DROP TABLE seed; --"}}));
}

}  // namespace
