#include "language_code_page.h"

#include <cstdio>

namespace {

struct Language {
    uint16_t primary;  // the primary language (the LANGID's low 10 bits)
    int codePage;
    const char *name;
};

// By primary language; Chinese and Serbian depend on the sublanguage too.
const Language kLanguages[] = {
    {0x01, 1256, "Arabic"},     {0x02, 1251, "Bulgarian"},  {0x03, 1252, "Catalan"},
    {0x04, 936, "Chinese"},     {0x05, 1250, "Czech"},      {0x06, 1252, "Danish"},
    {0x07, 1252, "German"},     {0x08, 1253, "Greek"},      {0x09, 1252, "English"},
    {0x0A, 1252, "Spanish"},    {0x0B, 1252, "Finnish"},    {0x0C, 1252, "French"},
    {0x0D, 1255, "Hebrew"},     {0x0E, 1250, "Hungarian"},  {0x0F, 1252, "Icelandic"},
    {0x10, 1252, "Italian"},    {0x11, 932, "Japanese"},    {0x12, 949, "Korean"},
    {0x13, 1252, "Dutch"},      {0x14, 1252, "Norwegian"},  {0x15, 1250, "Polish"},
    {0x16, 1252, "Portuguese"}, {0x18, 1250, "Romanian"},   {0x19, 1251, "Russian"},
    {0x1A, 1250, "Croatian"},   {0x1B, 1250, "Slovak"},     {0x1C, 1250, "Albanian"},
    {0x1D, 1252, "Swedish"},    {0x1E, 874, "Thai"},        {0x1F, 1254, "Turkish"},
    {0x21, 1252, "Indonesian"}, {0x22, 1251, "Ukrainian"},  {0x23, 1251, "Belarusian"},
    {0x24, 1250, "Slovenian"},  {0x25, 1257, "Estonian"},   {0x26, 1257, "Latvian"},
    {0x27, 1257, "Lithuanian"}, {0x2A, 1258, "Vietnamese"}, {0x2D, 1252, "Basque"},
    {0x2F, 1251, "Macedonian"}, {0x36, 1252, "Afrikaans"},  {0x3E, 1252, "Malay"},
    {0x3F, 1251, "Kazakh"},     {0x41, 1252, "Swahili"},    {0x56, 1252, "Galician"},
};

const Language *find(uint16_t language)
{
    const uint16_t primary = language & 0x3FF;
    for (const Language &l : kLanguages)
        if (l.primary == primary)
            return &l;
    return nullptr;
}

// Chinese: Traditional in Taiwan (0x0404), Hong Kong (0x0C04) and Macao
// (0x1404), Simplified in China (0x0804) and Singapore (0x1004). Serbian
// (0x1A as Croatian's primary): Cyrillic in 0x0C1A and 0x1C1A.
bool isTraditionalChinese(uint16_t language)
{
    return language == 0x0404 || language == 0x0C04 || language == 0x1404;
}
bool isCyrillicSerbian(uint16_t language)
{
    return language == 0x0C1A || language == 0x1C1A;
}

}  // namespace

int languageCodePage(uint16_t language)
{
    const Language *found = find(language);
    if (found == nullptr)
        return 0;
    if (isTraditionalChinese(language))
        return 950;
    if (isCyrillicSerbian(language))
        return 1251;
    return found->codePage;
}

std::string languageName(uint16_t language)
{
    const Language *found = find(language);
    if (found == nullptr) {
        char name[24];
        std::snprintf(name, sizeof name, "language 0x%04X", static_cast<unsigned>(language));
        return name;
    }
    std::string name = found->name;
    if ((language & 0x3FF) == 0x04)
        name += isTraditionalChinese(language) ? " (Traditional)" : " (Simplified)";
    if (language == 0x0416)
        name += " (Brazil)";
    if (isCyrillicSerbian(language))
        name = "Serbian (Cyrillic)";
    return name;
}
