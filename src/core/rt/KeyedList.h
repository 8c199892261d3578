#pragma once
// The run time's Collection: a 1-based list whose items may carry a text key.
//
// Keys are compared without regard to case. Errors follow the run time: 457 "This key is already
// associated with an element of this collection" for a duplicate key, 5 "Invalid procedure call
// or argument" for a missing key, 9 "Subscript out of range" for a bad index or position.
// find() / contains() look a key up without raising.
//
// KeyedList<T> holds any copyable item type; Collection is the list of Variants.

#include "core/rt/Variant.h"

#include <QHash>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace corv::rt {

namespace keyedlist_detail {
[[noreturn]] void raiseDuplicateKey();
[[noreturn]] void raiseMissingKey();
[[noreturn]] void raiseBadIndex();
[[noreturn]] void raiseBothPositions();
QString foldKey(const QString& key);
} // namespace keyedlist_detail

// A "before" or "after" position of Add: none, an index or the key of an item.
struct KeyedPos {
    KeyedPos() = default;
    KeyedPos(int32_t index) : hasIndex(true), index(index) {}
    KeyedPos(const QString& key) : hasKey(true), key(key) {}
    KeyedPos(const char16_t* key) : hasKey(true), key(QString::fromUtf16(key)) {}
    KeyedPos(const char* key) : hasKey(true), key(QString::fromUtf8(key)) {}
    bool given() const { return hasIndex || hasKey; }

    bool hasIndex = false;
    bool hasKey = false;
    int32_t index = 0;
    QString key;
};

template <class T>
class KeyedList {
public:
    struct Entry {
        T value;
        QString key;
    };

    int32_t count() const { return int32_t(entries_.size()); }
    bool isEmpty() const { return entries_.empty(); }

    // Add: appended at the end, or placed before / after the item named by position (not both: 5).
    // An empty key means no key.
    void add(T item, const QString& key = {}, const KeyedPos& before = {}, const KeyedPos& after = {})
    {
        if (before.given() && after.given())
            keyedlist_detail::raiseBothPositions();
        QString folded;
        if (!key.isEmpty()) {
            folded = keyedlist_detail::foldKey(key);
            if (byKey_.contains(folded))
                keyedlist_detail::raiseDuplicateKey();
        }
        size_t at = entries_.size();
        if (before.given())
            at = size_t(positionOf(before) - 1);
        else if (after.given())
            at = size_t(positionOf(after));
        auto entry = std::make_shared<Entry>(Entry{std::move(item), key});
        entries_.insert(entries_.begin() + std::ptrdiff_t(at), entry);
        if (!folded.isEmpty())
            byKey_.insert(folded, entry);
    }

    // Item by 1-based index (9 when out of range) or by key (5 when missing).
    const T& item(int32_t index) const { return entries_[slot(index)]->value; }
    T& item(int32_t index) { return entries_[slot(index)]->value; }
    const T& item(const QString& key) const { return entryByKey(key).value; }
    T& item(const QString& key) { return entryByKey(key).value; }
    const T& operator[](int32_t index) const { return item(index); }
    T& operator[](int32_t index) { return item(index); }

    // The key an item was added with (empty for none).
    const QString& keyAt(int32_t index) const { return entries_[slot(index)]->key; }

    void remove(int32_t index)
    {
        const size_t s = slot(index);
        if (!entries_[s]->key.isEmpty())
            byKey_.remove(keyedlist_detail::foldKey(entries_[s]->key));
        entries_.erase(entries_.begin() + std::ptrdiff_t(s));
    }
    void remove(const QString& key) { remove(indexOf(key)); }
    void clear()
    {
        entries_.clear();
        byKey_.clear();
    }

    // Silent look-ups.
    bool contains(const QString& key) const
    {
        return !key.isEmpty() && byKey_.contains(keyedlist_detail::foldKey(key));
    }
    const T* find(const QString& key) const
    {
        const auto e = lookup(key);
        return e ? &e->value : nullptr;
    }
    T* find(const QString& key)
    {
        const auto e = lookup(key);
        return e ? &e->value : nullptr;
    }
    // 1-based index of the item with the key; 0 when there is none.
    int32_t findIndex(const QString& key) const
    {
        const auto e = lookup(key);
        if (!e)
            return 0;
        for (size_t i = 0; i < entries_.size(); ++i) {
            if (entries_[i] == e)
                return int32_t(i + 1);
        }
        return 0;
    }
    // 1-based index of the item with the key; 5 when there is none.
    int32_t indexOf(const QString& key) const
    {
        const int32_t i = findIndex(key);
        if (i == 0)
            keyedlist_detail::raiseMissingKey();
        return i;
    }

    // Iteration over the items in order (For Each).
    class const_iterator {
    public:
        using Inner = typename std::vector<std::shared_ptr<Entry>>::const_iterator;
        explicit const_iterator(Inner it) : it_(it) {}
        const T& operator*() const { return (*it_)->value; }
        const T* operator->() const { return &(*it_)->value; }
        const_iterator& operator++()
        {
            ++it_;
            return *this;
        }
        bool operator==(const const_iterator& o) const { return it_ == o.it_; }
        bool operator!=(const const_iterator& o) const { return it_ != o.it_; }

    private:
        Inner it_;
    };
    const_iterator begin() const { return const_iterator(entries_.begin()); }
    const_iterator end() const { return const_iterator(entries_.end()); }

private:
    size_t slot(int32_t index) const
    {
        if (index < 1 || index > count())
            keyedlist_detail::raiseBadIndex();
        return size_t(index - 1);
    }
    std::shared_ptr<Entry> lookup(const QString& key) const
    {
        if (key.isEmpty())
            return {};
        return byKey_.value(keyedlist_detail::foldKey(key));
    }
    Entry& entryByKey(const QString& key) const
    {
        const auto e = lookup(key);
        if (!e)
            keyedlist_detail::raiseMissingKey();
        return *e;
    }
    int32_t positionOf(const KeyedPos& pos) const
    {
        if (pos.hasKey)
            return indexOf(pos.key);
        if (pos.index < 1 || pos.index > count())
            keyedlist_detail::raiseBadIndex();
        return pos.index;
    }

    std::vector<std::shared_ptr<Entry>> entries_;
    QHash<QString, std::shared_ptr<Entry>> byKey_;
};

using Collection = KeyedList<Variant>;

} // namespace corv::rt
