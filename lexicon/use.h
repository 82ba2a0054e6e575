// SPDX-License-Identifier: MIT
// The order by use's inside: the classes of words that the rules' lists name, kept beside the rules.
#ifndef GLOSSETS_LEXICON_USE_H
#define GLOSSETS_LEXICON_USE_H

#include <string_view>

namespace lexicon {

// The words of a class named in a rule's list ("pronoun" for <pronoun>), separated by spaces; "" for a class
// that is no list (number, edge, end are judged from the text) or that does not exist.
std::string_view WordsOfClass(std::string_view name);

}  // namespace lexicon

#endif
