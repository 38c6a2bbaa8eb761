#include "print/OrdemDosCaminhos.h"

#include <algorithm>

bool AntesNoCaminho(const std::string& a, const std::string& b, const char* separadores)
{
    const auto separa = [separadores](char c) {
        for (const char* s = separadores; *s; ++s)
            if (c == *s)
                return true;
        return false;
    };
    std::size_t i = 0;
    const std::size_t n = std::min(a.size(), b.size());
    for (;;) {
        // Equal bytes order nothing; the first difference decides.
        while (i < n && a[i] == b[i])
            ++i;
        if (i == n)
            return a.size() < b.size();
        const bool fimA = separa(a[i]), fimB = separa(b[i]);
        if (fimA && fimB) { // "/" and "\\" on Windows: the same separator
            ++i;
            continue;
        }
        if (fimA != fimB)
            return fimA; // "sub" ends where "sub-b" goes on: the shorter component first
        return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[i]);
    }
}
