// Japanese texts for the native tests: the lead bytes of code page 932 and a
// conversion from UTF-8, so that a test can write its texts readably.
#pragma once

#include <iconv.h>

#include <stdexcept>
#include <string>

#include "content/character_rule.h"

// Code page 932: bytes 0x81 to 0x9F and 0xE0 to 0xFC start a two-byte
// character; 0xA1 to 0xDF are the half-width katakana, one byte each.
inline CharacterRule codePage932()
{
    CharacterRule rule;
    for (int b = 0x81; b <= 0x9F; ++b)
        rule.leadByte[b] = true;
    for (int b = 0xE0; b <= 0xFC; ++b)
        rule.leadByte[b] = true;
    return rule;
}

// `utf8` in code page 932 bytes.
inline std::string cp932(const std::string &utf8)
{
    iconv_t cd = iconv_open("CP932", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1))
        throw std::runtime_error("iconv has no CP932 conversion");
    std::string in = utf8;
    std::string out(in.size() * 2 + 1, '\0');
    char *from = &in[0];
    char *to = &out[0];
    size_t left = in.size();
    size_t room = out.size();
    const size_t done = iconv(cd, &from, &left, &to, &room);
    iconv_close(cd);
    if (done == static_cast<size_t>(-1))
        throw std::runtime_error("no CP932 code for " + utf8);
    out.resize(out.size() - room);
    return out;
}
