// The five article names taken from the command line: the article with its extension, its
// bare name and identifier, and the base name of the environment files.
#pragma once

#include <string>

namespace checker::base {

/// The article argument without its extension, directory kept.
extern std::string ArticleName;
/// The extension given, with its dot, or the default ".qov".
extern std::string ArticleExt;
/// The file-name part of ArticleName.
extern std::string ArticleBareName;
/// ArticleBareName in upper case: the article identifier written into output files.
extern std::string ArticleID;
/// Base name of the environment files; ArticleName unless a second name is given.
extern std::string EnvName;

/// Module initialisation: the five names empty.
void InitArticleNames();
/// Module finalisation: releases the names.
void DoneArticleNames();

/// Reads the first parameter not beginning with "-" into the names (defaultExt when it has no
/// extension); no such parameter leaves all five empty. A bare name with other characters
/// than letters, digits and "_" gives the box "Only letters, numbers and _ allowed in Qovar
/// file names" and Halt(1).
void GetArticleNameWithExt(const std::string& defaultExt);
/// GetArticleNameWithExt(".qov").
void GetArticleName();
/// EnvName := ArticleName (reading the article name first when it is empty), then the second
/// parameter not beginning with "-", unchanged, when there is one.
void GetEnvironName();
/// True when every character is an ASCII letter, a digit or "_" (an empty name passes).
bool IsArticleFileName(const std::string& s);
/// Box "Can't open ' " + EnvName + suffix + " '" and Halt(1) unless that file is present.
void CheckEnvFilePresent(const std::string& suffix);

}  // namespace checker::base
