// CC-CEDICT's text format imported by the dictionary tool, then read back as tarvolex reads its
// files at start-up: the general file, the subject index and one file per subject.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "app/globals.h"
#include "app/startup.h"
#include "data_support.h"

namespace fs = std::filesystem;

namespace {

struct ToolRun {
    int status;
    std::string errors;
};

ToolRun importCedict(const std::string& input, const std::string& outDir) {
    std::string tool = std::string(W16_BIN_DIR) + "/tvl";
    if (!fs::exists(tool)) ADD_FAILURE() << "the tvl tool is not built: " << tool;
    std::string errors = w16test::freshRoot() + "/tvl-errors.txt";
    std::string command = tool + " import-cedict " + input + " " + outDir + " 2>" + errors;
    int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, w16test::readFile(errors)};
}

// UTF-8, as CC-CEDICT is published.
const char kCedict[] =
    "# CC-CEDICT\n"
    "#! version=1\n"
    "蘋果 苹果 [ping2 guo3] /apple/CL:個|个[ge4],顆|颗[ke1]/\n"
    "硫酸 硫酸 [liu2 suan1] /(chemistry) sulfuric acid/\n"
    "發燒 发烧 [fa1 shao1] /(medicine) fever/to have a high temperature/\r\n"
    "病毒 病毒 [bing4 du2] /(medicine) virus/(computing) computer virus/\n"
    "氣虛 气虚 [qi4 xu1] /(TCM) deficiency of vital energy/\n"
    "電郵 电邮 [dian4 you2] /email/abbr. for 電子郵件|电子邮件[dian4 zi3 you2 jian4]/\n"
    "𠮷 𠮷 [ji2] /(old) auspicious/\n"              // outside Big5
    "们 们 [men5] /plural marker for pronouns/\n"   // simplified only: no Big5 code either
    "蘋 苹 [ping2] /see 蘋果|苹果[ping2 guo3]/\n"
    "中心 中心 [zhong1 xin1] /center/heart; core/(slang) center of things/\n"
    "\n"
    "壞行 没有拼音 /no reading/\n"                  // malformed: no reading in brackets
    "壞 坏 [huai4]\n"                               // malformed: no glosses
    "C#語言 C#语言 [C yu3 yan2] /C# (programming language)/\n";   // '#' can't be stored

using Row = std::tuple<int, std::string, std::string>;   // subject number, English, Chinese

std::vector<Row> rows(const EntryTable* table) {
    std::vector<Row> all;
    for (uint32_t i = 0; i < table->count; i++) {
        const Entry& e = table->entries[i];
        all.emplace_back((unsigned char)e.texts[0][0] - 1, e.texts[1], e.texts[2]);
    }
    return all;
}

TEST(CedictImport, GlossesBecomeEntriesOfTheGeneralAndTheSubjectFiles) {
    std::string dict = w16test::driveC() + "/DICT";
    w16test::writeFile(w16test::freshRoot() + "/cedict.u8", kCedict);
    ToolRun run = importCedict(w16test::freshRoot() + "/cedict.u8", dict);
    ASSERT_EQ(run.status, 0) << run.errors;
    for (const char* says :
         {"tarvolex.tvl: 7 entries\n", "chem.tvl: 1 entry\n", "medicine.tvl: 3 entries\n",
          "computer.tvl: 1 entry\n", "line 14: not in CC-CEDICT's format",
          "line 15: not in CC-CEDICT's format", "2 lines skipped: not in CC-CEDICT's format",
          "2 glosses skipped: classifiers and references", "line 16: a '#' in the entry",
          "1 entries skipped: cannot be stored"})
        EXPECT_NE(run.errors.find(says), std::string::npos) << says << "\n" << run.errors;
    const std::string last = "tvl: 2 entries skipped: not in Big5\n";
    EXPECT_EQ(run.errors.substr(run.errors.size() - std::min(run.errors.size(), last.size())), last)
        << run.errors;

    // Only subjects with entries are listed, in Big5, as DOS text.
    EXPECT_EQ(w16test::readFile(dict + "/index.txt"),
              "chem#\xa4\xc6\xbe\xc7" /* 化學 */ "\r\n"
              "medicine#\xc2\xe5\xbe\xc7" /* 醫學 */ "\r\n"
              "computer#\xb9\x71\xb8\xa3" /* 電腦 */ "\r\n");
    EXPECT_FALSE(fs::exists(dict + "/physics.tvl"));

    // Read back the way start-up reads the dictionary.
    strcpy(programFolder, "C:\\DICT\\");
    resetSubjects();
    currentSubject = 0;
    entryTable = loadEntryFile(nullptr, "C:\\DICT\\TARVOLEX.TVL");
    ASSERT_NE(entryTable, nullptr);
    subjectMenu = CreatePopupMenu();
    ASSERT_EQ(loadSubjectIndex(0), 3);
    EXPECT_STREQ(subjects.names[1], "\xa4\xc6\xbe\xc7" /* 化學 */);
    EXPECT_STREQ(subjects.names[2], "\xc2\xe5\xbe\xc7" /* 醫學 */);
    EXPECT_STREQ(subjects.names[3], "\xb9\x71\xb8\xa3" /* 電腦 */);

    const std::string apple = "\xc4\xab\xaa\x47" /* 蘋果 */;
    const std::string fever = "\xb5\x6f\xbf\x4e" /* 發燒 */;
    const std::string virus = "\xaf\x66\xac\x72" /* 病毒 */;
    const std::string center = "\xa4\xa4\xa4\xdf" /* 中心 */;
    const std::string email = "\xb9\x71\xb6\x6c" /* 電郵 */;
    EXPECT_EQ(rows(entryTable), (std::vector<Row>{
        {0, "apple", apple},
        {0, "to have a high temperature", fever},
        {0, "email", email},
        // a reference keeps its traditional form only
        {0, "abbr. for \xb9\x71\xa4\x6c\xb6\x6c\xa5\xf3" /* 電子郵件 */
            "[dian4 zi3 you2 jian4]", email},
        {0, "center", center},
        {0, "heart; core", center},
        {0, "(slang) center of things", center},   // not a subject: the tag stays
        {1, "sulfuric acid", "\xb2\xb8\xbb\xc4" /* 硫酸 */},
        {2, "fever", fever},
        {2, "virus", virus},
        {2, "deficiency of vital energy", "\xae\xf0\xb5\xea" /* 氣虛 */},
        {3, "computer virus", virus},
    }));
    freeEntryTable(entryTable);
    freeSubjects();
}

TEST(CedictImport, AnInputThatCannotBeReadOrAFolderThatCannotBeWrittenFails) {
    std::string root = w16test::freshRoot();
    ToolRun missing = importCedict(root + "/no-such.u8", root + "/out");
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.errors.find("cannot read"), std::string::npos) << missing.errors;
    EXPECT_FALSE(fs::exists(root + "/out"));

    w16test::writeFile(root + "/cedict.u8", kCedict);
    w16test::writeFile(root + "/taken", "a file where the folder should be");
    ToolRun blocked = importCedict(root + "/cedict.u8", root + "/taken");
    EXPECT_EQ(blocked.status, 1);
    EXPECT_NE(blocked.errors.find("cannot write"), std::string::npos) << blocked.errors;
}

}  // namespace
