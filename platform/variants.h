// Traditional variants of characters, made at build time from Unihan: used by the code pages' Big5 intake.
#ifndef GLOSSETS_PLATFORM_VARIANTS_H
#define GLOSSETS_PLATFORM_VARIANTS_H

// Pairs (character, one of its traditional variants), sorted by character, each character's variants in
// Unihan's order; a pair {0, 0} follows the last.
extern const char32_t TraditionalVariants[][2];
extern const int TraditionalVariantCount;

#endif
