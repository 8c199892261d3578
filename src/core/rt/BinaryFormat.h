#pragma once
// The binary form of tagged values in the program's files (charts, templates, workspaces,
// catalogue files), as the run time's Put/Get write and read a Variant in a binary file.
//
// Every integer is little-endian. A tagged value is its 16-bit type word followed by the value:
//
//   0 Empty      nothing
//   1 Null       nothing
//   2 Integer    2 bytes, signed
//   3 Long       4 bytes, signed
//   4 Single     4 bytes, IEEE 754
//   5 Double     8 bytes, IEEE 754
//   6 Currency   8 bytes, signed, the value × 10,000
//   7 Date       8 bytes, a Double counting days since 1899-12-30
//   8 String     a text length (below), then the text as Windows-1252 bytes, no terminator
//  10 Error      4 bytes, signed: the error number
//  11 Boolean    2 bytes: 0xFFFF True, 0x0000 False
//  17 Byte       1 byte
//   0x2000 + t   an array of element type t: the array descriptor, then the elements
//
// Array descriptor: a 16-bit dimension count D, then for each dimension its element count and its
// lower bound (both signed 32-bit): 2 + 8 × D bytes.
//
// Fixed-width text fields (a String * n of a record, as the series files use them) are n
// Windows-1252 bytes, cut or padded with blanks, with no length and no type word. The elements follow in storage order, the
// first index varying fastest. Arrays of Variant (t = 12) write every element as a complete
// tagged value; arrays of Strings write each element as its text length and bytes; arrays of the
// other types write each element's bare bytes as above, with no type word.
//
// The choices below settle what the layout alone leaves open. Saved files depend on them: never
// change one silently.

#include <cstdint>

namespace corv::rt::binfmt {

// ---- Type words ---------------------------------------------------------------------------
constexpr uint16_t kEmpty = 0;
constexpr uint16_t kNull = 1;
constexpr uint16_t kInteger = 2;
constexpr uint16_t kLong = 3;
constexpr uint16_t kSingle = 4;
constexpr uint16_t kDouble = 5;
constexpr uint16_t kCurrency = 6;
constexpr uint16_t kDate = 7;
constexpr uint16_t kString = 8;
constexpr uint16_t kObject = 9;
constexpr uint16_t kError = 10;
constexpr uint16_t kBoolean = 11;
constexpr uint16_t kVariant = 12;
constexpr uint16_t kByte = 17;
constexpr uint16_t kArray = 0x2000;

// ---- Booleans -------------------------------------------------------------------------------
// Written as 0xFFFF (True, the run time's -1) or 0x0000. On reading, any non-zero word is True.
constexpr uint16_t kTrueWord = 0xFFFF;
constexpr uint16_t kFalseWord = 0x0000;

// ---- Text lengths ---------------------------------------------------------------------------
// A text of fewer than 65,535 bytes has a 16-bit length. A longer one (65,535 bytes or more)
// writes the escape 0xFFFF followed by its length as an unsigned 32-bit integer, as the run time
// does for long strings in binary files. Every text that fits the 16-bit form is therefore
// written exactly as the simple layout says, and no text is ever cut.
constexpr uint16_t kLongTextEscape = 0xFFFF;
constexpr uint32_t kMaxShortText = 0xFFFE;

// ---- Array descriptors ----------------------------------------------------------------------
// The (count, lower bound) pairs are written for dimension 1 first, then dimension 2, ... in the
// order of declaration: Dim a(1 To 3, 0 To 4) writes D = 2, (3, 1), (5, 0). Elements then follow
// with the first index varying fastest: a(1,0), a(2,0), a(3,0), a(1,1), ...
//
// An unallocated array (declared without bounds) writes D = 0 and no pairs and no elements; a
// descriptor with D = 0 reads back as an unallocated array of the element type. An allocated
// array without elements (0 To -1) writes D = 1 and the pair (0, lower bound).
constexpr bool kDimensionOneFirst = true;

// The run time allows 60 dimensions; a descriptor with more is not a valid array.
constexpr int kMaxDimensions = 60;

// Nesting of arrays inside arrays of Variant (a property array that holds the property arrays
// of its children, and so on). The deepest object graph the program saves stays far below this.
constexpr int kMaxNesting = 64;

// ---- Types that are never written -----------------------------------------------------------
// Objects (9), and any type word the table above does not list (Decimal 14, by-reference
// flags, arrays of Empty, Null, Object or Error, ...) cannot be stored: the writer raises 458 and
// the reader raises 458 on such a type word.

// ---- Errors raised by the reader ------------------------------------------------------------
// 62 "Input past end of file": a value, text, array or element count needs more bytes than the
//    file still holds (checked before anything is allocated).
// 458 "Variable uses an Automation type not supported in Visual Basic": an unknown type word,
//    a malformed descriptor (more than kMaxDimensions, a negative count, bounds beyond the 32-bit
//    range), a negative element count N in front of a property array's elements, or nesting
//    deeper than kMaxNesting.
// 61 "Disk full": the writer could not write all of its bytes to the device.
constexpr long kErrPastEnd = 62;
constexpr long kErrUnsupportedType = 458;
constexpr long kErrWriteFailed = 61;

} // namespace corv::rt::binfmt
