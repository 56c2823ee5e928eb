// Reading the article and environment names from the command line.
#include "checker/base/article_names.h"

#include "checker/base/command_line.h"
#include "checker/base/console.h"
#include "checker/base/exit_handler.h"
#include "checker/base/utilities.h"

namespace checker::base {

// Turns the command line into five shared names that other code reads directly.
// GetArticleNameWithExt resets all five and fills them from the first parameter that is not an
// option. GetEnvironName then may replace EnvName alone, and CheckEnvFilePresent builds its file
// name from that, so it belongs after them.
std::string ArticleName;
std::string ArticleExt;
std::string ArticleBareName;
std::string ArticleID;
std::string EnvName;

namespace {

/// The index of the n-th parameter (from 1) that does not begin with "-", 0 when none.
int NonOptionParam(int n) {
    // Counts n down on each non-option: for "-q abc env", n = 1 gives index 2 and n = 2 gives 3.
    // Index 0 is the program path, so 0 is free to mean none.
    for (int i = 1; i <= ParamCount(); ++i) {
        std::string p = ParamStr(i);
        if (!p.empty() && p[0] == '-')
            continue;
        if (--n == 0)
            return i;
    }
    return 0;
}

}  // namespace

void InitArticleNames() {
    ArticleName.clear();
    ArticleExt.clear();
    ArticleBareName.clear();
    ArticleID.clear();
    EnvName.clear();
}

void DoneArticleNames() {
    // Assigns fresh strings because clear() would usually keep the allocated buffers.
    ArticleName = std::string();
    ArticleExt = std::string();
    ArticleBareName = std::string();
    ArticleID = std::string();
    EnvName = std::string();
}

void GetArticleNameWithExt(const std::string& defaultExt) {
    InitArticleNames();
    int i = NonOptionParam(1);
    if (i == 0)
        return;
    std::string param = ParamStr(i);
    ArticleExt = ExtractExt(param);
    // "text/abc.qov" gives ArticleExt ".qov", ArticleName "text/abc", ArticleBareName "abc" and
    // ArticleID "ABC".
    if (!ArticleExt.empty()) {
        ArticleName = param.substr(0, param.size() - ArticleExt.size());
    } else {
        ArticleName = param;
        ArticleExt = defaultExt;
    }
    ArticleBareName = ExtractBareName(ArticleName);
    ArticleID = UpperCase(ArticleBareName);
    if (!IsArticleFileName(ArticleBareName)) {
        ShowMessage("Only letters, numbers and _ allowed in Qovar file names", "");
        Halt(1);
    }
    EnvName = ArticleName;
}

void GetArticleName() {
    GetArticleNameWithExt(".qov");
}

void GetEnvironName() {
    if (ArticleName.empty())
        GetArticleName();
    EnvName = ArticleName;
    // The second name is taken whole, so an extension in it stays in front of any suffix added
    // later.
    int i = NonOptionParam(2);
    if (i != 0)
        EnvName = ParamStr(i);
}

bool IsArticleFileName(const std::string& s) {
    for (char c : s) {
        bool ok =
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok)
            return false;
    }
    return true;
}

void CheckEnvFilePresent(const std::string& suffix) {
    if (!FileExists(EnvName + suffix)) {
        ShowMessage("Can't open ' " + EnvName + suffix + " '", "");
        Halt(1);
    }
}

}  // namespace checker::base
