// The information texts of the colon commands. Each writes its text, ending in the prompt,
// into `out`.
#pragma once

#include <ostream>

void printHelp(std::ostream &out);
void printMoreHelp(std::ostream &out);
void printThanks(std::ostream &out);
void printLogo(std::ostream &out);
void printHomeBanner(std::ostream &out);
void printAbout(std::ostream &out);
void printVersion(std::ostream &out);
void printDevHistory(std::ostream &out);
