#pragma once
// The video platform's text messages: HTTP-shaped requests and answers paired by their "Seq:"
// header, built into fixed buffers and parsed into a LibMessage.
#include <cstddef>

constexpr int kLibMessageRequestGet = 0;
constexpr int kLibMessageRequestPost = 1;
constexpr int kLibMessageResponse = 2;

// Limits of the protocol: a frame this client builds, a header it reads, and what a message
// holds.
constexpr std::size_t kLibFrameMax = 511;
constexpr std::size_t kLibHeaderMax = 1023;
constexpr std::size_t kLibCommandMax = 31;
constexpr std::size_t kLibBodyMax = 262143;
constexpr std::size_t kLibParameterMax = 16;

struct LibParameter {
    char name[256];
    char value[1024];
};

struct LibMessage {
    int kind;
    int seq;
    char command[kLibCommandMax + 1];
    char body[kLibBodyMax + 1];
    int parameterCount;
    LibParameter parameters[kLibParameterMax];
};

// The Seq of now: "1%02d%02d%02d%03d" of the local hour, minute, second and millisecond.
int Lib_MakeSeq();
// The same from a given time of day, for tests and for the sandbox's answers.
int Lib_MakeSeqAt(int hour, int minute, int second, int millisecond);

// Builds a frame of the given form ("GET", "POST" or "RESPONSE") into out. For "GET" the text is
// the query, for "POST" the body, for "RESPONSE" xml is the body and command goes into the
// "Command:" header. Answers the frame's length, or -1 when it would exceed kLibFrameMax bytes or
// the capacity (nothing is cut) or the form is unknown.
int Lib_BuildFrame(const char* form, int seq, char* out, std::size_t capacity, const char* command,
                   const char* text, const char* xml);

// Parses a NUL-terminated message into message (zeroed first). Only a well-formed HTTP/1.1
// response gets kind kLibMessageResponse; anything else is left as kind 0.
void Lib_ParseMessage(const char* text, LibMessage* message);
