// MStringList: a list of (string, object) entries that can be kept sorted by the strings, with
// a duplicates mode deciding what adding an existing string does. The list owns its string
// copies always and its objects only in its destructor.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "checker/base/mobjects.h"
#include "checker/base/sorted_lists.h"

namespace checker::base {

/// What adding a string already present to a sorted MStringList does.
enum MDuplicates : uint8_t {
    dupIgnore,  ///< adds nothing, gives the existing position
    dupAccept,  ///< adds it again, before the equal strings
    dupError,   ///< ends the run with list error -5
};

/// One entry of an MStringList.
struct MStringItem {
    PStrCopy str = nullptr;  ///< owned string copy, null for the empty string
    MObject* obj = nullptr;  ///< attached object, disposed of only by the list's destructor
};

/// A list of strings with objects attached, capacity at most 25000.
class MStringList : public MObject {
public:
    MStringItem* items = nullptr;
    int32_t count = 0;
    int32_t capacity = 0;
    bool sorted = false;
    MDuplicates duplicates = dupError;

    /// Init: empty, not sorted, dupError.
    explicit MStringList(int32_t aCapacity = 0);
    /// MoveInit: takes over entries, count, capacity and the flags; other is left empty.
    MStringList(MStringList&& other) noexcept;
    MStringList(const MStringList&) = delete;
    MStringList& operator=(const MStringList&) = delete;
    MStringList& operator=(MStringList&&) = delete;
    /// Done: releases every string copy and disposes of every non-null object.
    ~MStringList() override;

    /// A new list with copies of the strings and of the attached objects (their CopyObject),
    /// so that the two lists never share what they dispose of.
    std::unique_ptr<MObject> CopyObject() const override;
    [[noreturn]] virtual void ListError(int32_t code) const;
    /// Sorts the entries by string (nothing for fewer than 2 entries, whose flag stays).
    virtual void Sort();
    /// The string of entry i (empty for a null copy).
    virtual std::string Get(int32_t i) const;
    virtual MObject* GetObject(int32_t i) const;
    /// Sorted: list error -6; replaces the string of entry i by a copy of s.
    virtual void Put(int32_t i, std::string_view s);
    /// Replaces the object of entry i; the old one is not disposed of.
    virtual void PutObject(int32_t i, MObject* obj);
    /// Capacity := max(n, count), at most 25000; 0 releases the array.
    virtual void SetCapacity(int32_t n);
    /// Adds s (unsorted: at the end; sorted: at its place, per the duplicates mode) and gives
    /// the position of the entry.
    virtual int32_t Add(std::string_view s);
    /// Add(s), then PutObject at the position given; gives that position.
    virtual int32_t AddObject(std::string_view s, MObject* obj);
    /// AddObject of every entry of other, in order (the objects are then shared).
    virtual void AddStrings(const MStringList& other);
    /// Releases the string copies (objects are not disposed of), count 0, array released.
    virtual void Clear();
    /// Releases the string copy of entry i (its object is kept alive by the caller).
    virtual void Delete(int32_t i);
    virtual void Exchange(int32_t i, int32_t j);
    /// Moves entry cur to position newPos (refused on a sorted list: list error -6).
    virtual void Move(int32_t cur, int32_t newPos);
    /// Bisection over the strings: whether s is present and its position or insertion point.
    virtual bool Find(std::string_view s, int32_t& pos) const;
    /// Sorted: the position Find gives, or -1; unsorted: the first equal string, or -1.
    virtual int32_t IndexOf(std::string_view s) const;
    /// The object of IndexOf(s), or null.
    virtual MObject* ObjectOf(std::string_view s) const;
    /// Sorted: list error -6; else InsertItem(i, s).
    virtual void Insert(int32_t i, std::string_view s);

    /// Inserts (copy of s, null) at i (0 <= i <= count, else list error -1).
    void InsertItem(int32_t i, std::string_view s);
    /// Insert(i, s), then PutObject(i, obj).
    void InsertObject(int32_t i, std::string_view s, MObject* obj);
    /// Sorts when switched on; sets the flag.
    void SetSorted(bool flag);
    /// First position whose object is obj, or -1.
    int32_t IndexOfObject(const MObject* obj) const;
    /// 0 <= count <= capacity <= 25000, an array exactly when capacity > 0; a sorted list's
    /// strings do not descend.
    void checkInvariants() const override;

private:
    void CheckIndex(int32_t i) const;
    void QuickSort(int32_t l, int32_t r);
    void InsertEntry(int32_t i, PStrCopy str, MObject* obj);
};

}  // namespace checker::base
