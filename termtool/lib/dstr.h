// DStr: the term library's growable, reference-counted character string. The record comes from
// the size classes, the buffer from the system (SecureRealloc); it grows in steps of 64 bytes.
#pragma once

namespace termtool::lib {

/// The global empty text returned by DStrView for a string without buffer.
extern const char NullStr[1];

/// Growable string. Invariant: len < capacity whenever string is non-null; refs >= 1.
struct DStr {
    char* string;   ///< the text, zero-terminated; null until the first text is stored
    long len;       ///< number of characters
    long capacity;  ///< size of the buffer in bytes (0 without buffer)
    long refs;      ///< number of holders; 1 at creation
};

/// New empty string without buffer, refs 1.
DStr* DStrAlloc();

/// One more holder; each holder calls DStrFree once.
inline void DStrAddRef(DStr* str) {
    str->refs++;
}

/// Drops one holder; the last one releases the buffer and the record. Null is ignored.
void DStrFree(DStr* str);

/// Appends `text`; returns the buffer.
char* DStrAppendStr(DStr* str, const char* text);

/// Makes room for one more character when the buffer is full: resized to len + 64 bytes.
void DStrGrowForChar(DStr* str);

/// Appends the character `c`; returns the buffer. Inline: the scanner appends characters of
/// comments and strings one at a time, and a full buffer is the rare case.
inline char* DStrAppendChar(DStr* str, char c) {
    if (str->len + 1 >= str->capacity) {
        DStrGrowForChar(str);
    }
    str->string[str->len++] = c;
    str->string[str->len] = '\0';
    return str->string;
}

/// Makes room for `count` more characters (and the terminator) with the growth rule of
/// DStrAppendStr. Used by DStrExtend when the buffer is too small.
void DStrReserve(DStr* str, long count);

/// Appends `count` characters that the caller writes at the returned position (none of them a
/// zero character); the string is already terminated after them. Lets a reader copy a run of
/// characters straight into the string without a temporary block or a length scan.
inline char* DStrExtend(DStr* str, long count) {
    if (str->len + count >= str->capacity) {
        DStrReserve(str, count);
    }
    char* start = str->string + str->len;
    str->len += count;
    str->string[str->len] = '\0';
    return start;
}

/// Appends the decimal form of `n` (formatted in ErrStr first); returns the buffer.
char* DStrAppendInt(DStr* str, long n);

/// Appends the texts of the null-terminated array `texts`, `separator` between two of them.
char* DStrAppendStrArray(DStr* str, const char* const* texts, const char* separator);

/// Appends the contents of `other`; returns the buffer.
char* DStrAppendDStr(DStr* str, const DStr* other);

/// Removes and returns the last character; 0 (and no change) for an empty string.
char DStrDeleteLastChar(DStr* str);

/// The contents; NullStr when there is no buffer. Valid until the next change of the string.
inline const char* DStrView(const DStr* str) {
    return str->string != nullptr ? str->string : NullStr;
}

/// New copy of the contents (an empty text without buffer); release with free().
char* DStrCopy(const DStr* str);

/// New copy without the first and last character (the string has at least two characters).
char* DStrCopyCore(const DStr* str);

/// Replaces the contents by `text`, keeping an existing buffer; returns the buffer.
char* DStrSet(DStr* str, const char* text);

/// Number of characters.
inline long DStrLen(const DStr* str) {
    return str->len;
}

/// Empties the contents, keeping the buffer.
inline void DStrReset(DStr* str) {
    if (str->string != nullptr) {
        str->string[0] = '\0';
    }
    str->len = 0;
}

/// Shrinks the buffer to len + 1 bytes; an empty string gives its buffer back.
void DStrMinimize(DStr* str);

}  // namespace termtool::lib
