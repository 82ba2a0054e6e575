// Code pages: EUC-CN (GB 2312) and Big5 to and from Unicode, from tables made at build time.
#ifndef GLOSSETS_CODEPAGES_CODEPAGE_H
#define GLOSSETS_CODEPAGES_CODEPAGE_H

#include <string>
#include <string_view>
#include <vector>

// Big5 is CP950, except the codes 0xC6A1 to 0xC8FE (kana, circled numbers, Cyrillic), taken from BIG5-HKSCS.
// 0 when the code decodes to nothing.
char32_t Big5CodeToUnicode(unsigned lead, unsigned trail);
// The Big5 code (lead << 8 | trail) of a character, or 0 when Big5 lacks it.
unsigned UnicodeToBig5Code(char32_t ch);
// The Big5 code of a character read as text: its own, else that of the first of its traditional variants
// (Unihan) that Big5 has, so simplified text reads as traditional; 0 when there is none.
unsigned IntakeBig5Code(char32_t ch);
// One GB 2312 character (0xA1A1 to 0xF7FE) as Unicode, or 0 when it is not a character.
char32_t GbCodeToUnicode(unsigned code);
// The GB 2312 code of a character (lead << 8 | trail), or 0 when GB 2312 lacks it.
unsigned UnicodeToGbCode(char32_t ch);

// Decodes one EUC-CN character at text[*pos], advancing *pos: ASCII as itself, a GB 2312 pair as its
// character, any other byte of 0x80 or above as U+FFFD on its own.
char32_t NextEuc(std::string_view text, size_t* pos);
// Decodes one character of UTF-8 at text[*pos], advancing *pos; malformed bytes give U+FFFD, one each.
char32_t NextUtf8(std::string_view text, size_t* pos);
void AppendUtf8(std::string& out, char32_t ch);

// Whole texts. A character the target lacks becomes '?'; malformed input becomes U+FFFD or '?'. Utf8ToBig5
// takes each character as IntakeBig5Code does.
// origins, when given, receives for each Big5 byte the position in utf8 of the character it stands for.
std::string Utf8ToBig5(std::string_view utf8, std::vector<size_t>* origins = nullptr);
std::string Big5ToUtf8(std::string_view big5);
std::string Utf8ToEuc(std::string_view utf8);
// ASCII passes through; a GB 2312 pair decodes; any other high byte shows as U+FFFD.
std::string EucToUtf8(std::string_view euc);
// UTF-8 and UTF-16; a lone surrogate becomes U+FFFD.
std::u16string Utf8ToUtf16(std::string_view utf8);
void AppendUtf16(std::u16string& out, std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);

#endif
