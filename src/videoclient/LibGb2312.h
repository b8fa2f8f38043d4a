#pragma once
// Converts the video platform's login name from UTF-8 to GB2312 (two bytes per Chinese
// character, each from 0xA1 up) through ICU's converter, with '?' for what GB2312 lacks.

// Writes the GB2312 bytes of one code point; 0, or -1 (and "?" with a zero second byte) when
// GB2312 has no such character.
int Lib_UnicodeToGb2312(unsigned int codePoint, unsigned char out[2]);

// Converts a NUL-terminated UTF-8 text in place (the result is never longer). Malformed or
// truncated sequences and characters GB2312 lacks become '?'. A text of 1024 bytes or more is
// refused (-1) and left as it is; a missing text is left alone (0).
int Lib_Utf8ToGb2312(char* text);
