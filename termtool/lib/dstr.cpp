// DStr: growable reference-counted strings.
#include "termtool/lib/dstr.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "termtool/lib/memory.h"

namespace termtool::lib {

// Appends funnel through DStrAppendStr, which makes room, copies the text with its terminator and
// then advances len. A record starts without a buffer, gets one at the first append and can return
// to that state through DStrMinimize, so string may be null while len is 0. Growing or shrinking
// may move the buffer, so pointers returned earlier are stale after such a call.
const char NullStr[1] = {'\0'};

namespace {

// Makes room for `extra` more characters plus the terminator, with the growth rule of
// appended texts: the next multiple of 64 above the needed length.
void reserveForText(DStr* str, long extra) {
    // The >= keeps a byte for the terminator: a text that would fill the buffer exactly also makes
    // it grow.
    if (str->len + extra >= str->capacity) {
        bool was_new = str->string == nullptr;
        // With capacity 64, len 60 and extra 70, the need exceeds capacity by 66, so 128 bytes are
        // added, giving 192.
        long new_capacity = str->capacity + ((str->len + extra - str->capacity) / 64) * 64 + 64;
        str->string =
            static_cast<char*>(SecureRealloc(str->string, static_cast<std::size_t>(new_capacity)));
        str->capacity = new_capacity;
        // A fresh buffer holds no terminator yet; writing one makes it a valid empty string even
        // if the caller appends nothing.
        if (was_new) {
            str->string[str->len] = '\0';
        }
    }
}

// True when `text` lies inside the buffer of `str` (it would move when the buffer grows).
bool pointsIntoBuffer(const DStr* str, const char* text) {
    return str->string != nullptr && text >= str->string && text < str->string + str->capacity;
}

}  // namespace

DStr* DStrAlloc() {
    DStr* str = SizeClassNew<DStr>();
    // The remaining fields must arrive zeroed from SizeClassNew, as nothing here sets them.
    str->refs = 1;
    return str;
}

void DStrFree(DStr* str) {
    if (str == nullptr) {
        return;
    }
    if (str->refs > 1) {
        str->refs--;
        return;
    }
    std::free(str->string);
    SizeClassDelete(str);
}

char* DStrAppendStr(DStr* str, const char* text) {
    // Growing could release the memory `text` points into, so it is duplicated first; the nested
    // call then takes the plain path.
    if (pointsIntoBuffer(str, text)) {
        char* copy = SecureStrdup(text);
        DStrAppendStr(str, copy);
        std::free(copy);
        return str->string;
    }
    long length = static_cast<long>(std::strlen(text));
    reserveForText(str, length);
    std::memcpy(str->string + str->len, text, static_cast<std::size_t>(length) + 1);
    str->len += length;
    return str->string;
}

// Writes no terminator; DStrAppendChar does so right after storing its character.
void DStrGrowForChar(DStr* str) {
    str->string =
        static_cast<char*>(SecureRealloc(str->string, static_cast<std::size_t>(str->len + 64)));
    str->capacity = str->len + 64;
}

void DStrReserve(DStr* str, long count) {
    reserveForText(str, count);
}

char* DStrAppendInt(DStr* str, long n) {
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "%ld", n);
    return DStrAppendStr(str, buffer);
}

char* DStrAppendStrArray(DStr* str, const char* const* texts, const char* separator) {
    if (texts[0] != nullptr) {
        DStrAppendStr(str, texts[0]);
        for (long i = 1; texts[i] != nullptr; i++) {
            DStrAppendStr(str, separator);
            DStrAppendStr(str, texts[i]);
        }
    }
    return str->string;
}

char* DStrAppendDStr(DStr* str, const DStr* other) {
    // Also keeps a null buffer from reaching strlen. Appending a string to itself works through
    // the copy in DStrAppendStr.
    if (other->len == 0) {
        return str->string;
    }
    return DStrAppendStr(str, other->string);
}

char DStrDeleteLastChar(DStr* str) {
    if (str->len == 0) {
        return '\0';
    }
    char c = str->string[--str->len];
    str->string[str->len] = '\0';
    return c;
}

char* DStrCopy(const DStr* str) {
    return SecureStrdup(DStrView(str));
}

char* DStrCopyCore(const DStr* str) {
    if (str->len < 2) {
        return SecureStrdup("");
    }
    // Five characters "(abc)" give the three from index 1, "abc".
    return SecureStrndup(str->string + 1, static_cast<std::size_t>(str->len - 2));
}

char* DStrSet(DStr* str, const char* text) {
    // DStrReset would overwrite the first byte of the buffer, so a text inside it is saved
    // beforehand.
    if (pointsIntoBuffer(str, text)) {
        char* copy = SecureStrdup(text);
        DStrReset(str);
        DStrAppendStr(str, copy);
        std::free(copy);
        return str->string;
    }
    DStrReset(str);
    return DStrAppendStr(str, text);
}

void DStrMinimize(DStr* str) {
    if (str->string == nullptr) {
        return;
    }
    if (str->len == 0) {
        std::free(str->string);
        str->string = nullptr;
        str->capacity = 0;
        return;
    }
    str->string =
        static_cast<char*>(SecureRealloc(str->string, static_cast<std::size_t>(str->len + 1)));
    // The buffer is now exactly full, so the next appended character reallocates.
    str->capacity = str->len + 1;
}

}  // namespace termtool::lib
