#pragma once
// Reads the XML body of a login answer: the "code" attribute of the first "result" element and,
// for code "0", the first words of the first "DomainID" and "AreaID" elements.
#include <cstddef>

struct LibLoginAnswer {
    char code[20];
    char domainId[64];
    char areaId[64];
};

// 0 when the code is "0" and both ids were read; -1 when the body is not XML or lacks an element
// or attribute the answer needs; otherwise the code's decimal value (so "00" answers 0 without
// reading the ids: only the text "0" counts as the acceptance that carries them).
int Lib_ReadLoginAnswer(const char* body, LibLoginAnswer* answer);
