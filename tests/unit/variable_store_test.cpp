/*
 * Exercises the variable store of an Interpreter. createVariable appends records to a doubly
 * linked chain whose last record is variableTail. resolveVariable turns a reference text into a
 * Place (variable, address, width, one-character flag), or into an empty Place with errorCode set.
 * deleteVariable unlinks records, and referenceWord and referencedPlace turn places into pointer
 * words and back. Each test starts from a freshly initialised Interpreter and declares what it
 * needs through the fixture. Record members and the locals of a sub call are set up by linking
 * extra Variable heads by hand.
 */
#include "values/variable_store.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/error_codes.h"
#include "core/interpreter.h"
#include "values/type_codes.h"
#include "values/value_access.h"

namespace basalt {
namespace {

// An initialised Interpreter with helpers that take the texts the store cuts in place by value.
class Store : public ::testing::Test {
  protected:
    // Every test relies on the system records that initialise() puts on the chain, such as
    // SYSTEM_STDOUT0 and DECIMAL_PREC.
    void SetUp() override { ASSERT_TRUE(in.initialise()); }

    // errorCode is cleared first, so each check sees only the error of this call. A non-null head
    // declares onto that chain, as the member and local tests do. A count of 0 makes a record
    // without storage.
    Variable* declare(const std::string& text, std::uint8_t type, std::uint32_t count = 1,
                      Variable* head = nullptr) {
        std::vector<char> buffer(text.begin(), text.end());
        buffer.push_back('\0');
        in.errorCode = 0;
        return createVariable(in, buffer.data(), type, count, head);
    }
    // The place a reference names (empty on failure).
    Place lookUp(const std::string& text, Variable* head = nullptr, bool allowStatement = true) {
        std::vector<char> buffer(text.begin(), text.end());
        buffer.push_back('\0');
        in.errorCode = 0;
        const Place place = resolveVariable(in, buffer.data(), head, allowStatement);
        // resolveVariable cuts the text in place while it works and must put every byte back, on
        // success and on failure alike.
        EXPECT_EQ(std::string(buffer.data()), text) << "the reference text is restored";
        // A failed lookup must not leave a half-filled place behind: no address and no width.
        if (!place) {
            EXPECT_TRUE(place.address == nullptr && place.width == 0) << text << " fails with an empty place";
        }
        return place;
    }
    // The variable a reference names (null on failure).
    Variable* find(const std::string& text, Variable* head = nullptr, bool allowStatement = true) {
        return lookUp(text, head, allowStatement).variable;
    }
    // Writes a raw 32-bit integer into the first bytes of the storage.
    void setInt(Variable* v, std::int32_t value) { std::memcpy(v->storage, &value, sizeof value); }
    // Makes pointer `p` name the first element of `target`, as an assignment does.
    void pointAt(Variable* p, Variable* target) {
        // This word is what a pointer variable holds; referencedPlace turns it back into the same
        // place.
        const std::uint64_t word = referenceWord(in, placeOf(*target));
        storeValue<std::uintptr_t>(p->storage, static_cast<std::uintptr_t>(word));
    }
    // Counts every record from SYSTEM_STDOUT0 on, system ones included, so tests compare it before
    // and after rather than with a fixed number.
    std::size_t chainLength() const {
        std::size_t n = 0;
        for (const Variable* v = &in.SYSTEM_STDOUT0; v; v = v->next)
            ++n;
        return n;
    }

    Interpreter in;
};

TEST_F(Store, DeclarationsSizeTheirStorage) {
    struct Case {
        const char* text;
        std::uint8_t type;
        std::uint8_t storedType;
        std::uint32_t count;
        std::int32_t textStride;
        std::uint32_t width;  // of the place a reference without index names
        std::int32_t dims0, dims1, dims2;
    };
    // For texts, count is in bytes. A kTypeString holds 255 bytes per string, so names[3] has 3 ×
    // 255 = 765 with stride 255. t[10] as kTypeIString keeps 11 bytes and is stored as
    // kTypeString, so grid$[10, 5] has 11 × 5 = 55. Extents are read as expressions, with 0x for
    // base 16 and a leading 0 for base 8 (010 is 8). b[2, 3, 4, 5] expects 2 × 3 × 4 = 24 elements
    // and keeps three extents.
    const Case cases[] = {
        {"s", kTypeString, kTypeString, 255, 1, 255, 255, 0, 0},
        {"names[3]", kTypeString, kTypeString, 765, 255, 255, 3, 0, 0},
        {"t[10]", kTypeIString, kTypeString, 11, 1, 11, 11, 0, 0},
        {"grid$[10, 5]", kTypeIString, kTypeString, 55, 1, 11, 11, 5, 0},
        {"a[10, 20]", kTypeInt, kTypeInt, 200, 0, 4, 10, 20, 0},
        {"h[0x10]", kTypeInt, kTypeInt, 16, 0, 4, 16, 0, 0},
        {"o[010]", kTypeWord, kTypeWord, 8, 0, 2, 8, 0, 0},
        {"b[2, 3, 4, 5]", kTypeDouble, kTypeDouble, 24, 0, 8, 2, 3, 4},
        {"q[ 2 ,3 ]", kTypeInt64, kTypeInt64, 6, 0, 8, 2, 3, 0},
        {"e[4/1, 2*1]", kTypeInt, kTypeInt, 8, 0, 4, 4, 2, 0},
        {"n", kTypeInt, kTypeInt, 1, 0, 4, 0, 0, 0},
        {"p", kTypePointer, kTypePointer, 1, 0, kWordSize, 0, 0, 0},
        {"win", kTypeWindow, kTypeWindow, 1, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        Variable* v = declare(c.text, c.type);
        ASSERT_NE(v, nullptr) << c.text << " error " << int(in.errorCode);
        EXPECT_EQ(v->typeCode, c.storedType) << c.text;
        EXPECT_EQ(v->count, c.count) << c.text;
        EXPECT_EQ(v->textStride, c.textStride) << c.text;
        EXPECT_EQ(placeOf(*v).width, c.width) << c.text;
        EXPECT_EQ(v->dims[0], c.dims0) << c.text;
        EXPECT_EQ(v->dims[1], c.dims1) << c.text;
        EXPECT_EQ(v->dims[2], c.dims2) << c.text;
        // The storage pointer, the start of the block and the address of an index-free reference
        // coincide, and the new record becomes the tail.
        EXPECT_EQ(v->storage, storageStart(*v)) << c.text;
        EXPECT_EQ(placeOf(*v).address, v->storage) << c.text;
        EXPECT_EQ(in.variableTail, v) << c.text;
        // The whole block is there, zero-filled (the sanitizer checks its size).
        const std::uint8_t* storage = storageStart(*v);
        for (std::uint64_t i = 0; i < storageBytes(*v); ++i)
            ASSERT_EQ(storage[i], 0) << c.text << " byte " << i;
        std::memset(storageStart(*v), 0x5A, storageBytes(*v));
    }
}

TEST_F(Store, RecordsWithoutStorage) {
    // A count of 0 gives a dimensioned record that owns no block. A text record still gets stride
    // kStringCapacity, but its place has width 0.
    Variable* param = declare("list[]", kTypeInt, 0);
    ASSERT_NE(param, nullptr);
    EXPECT_EQ(param->count, 0u);
    EXPECT_TRUE(param->dimensioned);
    EXPECT_EQ(param->storage, nullptr);
    EXPECT_EQ(placeOf(*param).address, nullptr);
    Variable* text = declare("s", kTypeString, 0);
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->dimensioned);
    EXPECT_EQ(text->textStride, kStringCapacity);
    EXPECT_EQ(placeOf(*text).width, 0u);
    // Indexing a record that owns nothing is refused, whatever its extents say.
    param->dims[0] = 5;
    EXPECT_EQ(find("list[2]"), nullptr);
    EXPECT_EQ(in.errorCode, kErrIndexRange);
}

TEST_F(Store, ExtentsThatClaimMoreThanTheBlockAreHeldToIt) {
    // A shared text whose extents disagree with its block (as a by-reference record could): a lookup
    // never addresses, nor gives a width that reaches, past the block.
    Variable* s = declare("s", kTypeString);
    ASSERT_NE(s, nullptr);
    s->dims[0] = 1000;
    s->dims[1] = 2;
    const Place whole = lookUp("s");
    ASSERT_EQ(whole.variable, s);
    // dims[0] claims 1000 bytes per string, yet the whole-text place stays at the 255 bytes of the
    // block.
    EXPECT_EQ(whole.width, 255u);
    const Place tail = lookUp("s[250, 0]");
    ASSERT_EQ(tail.variable, s);
    EXPECT_EQ(tail.address, s->storage + 250);
    // s[250, 0] lies 250 bytes into the block, leaving 255 - 250 = 5 bytes of width.
    EXPECT_EQ(tail.width, 5u);
    // 300 lies past the block. In s[0, 1], the second index would start at 1 × 1000 bytes, past
    // the block as well.
    EXPECT_EQ(find("s[300]"), nullptr);
    EXPECT_EQ(in.errorCode, kErrIndexRange);
    EXPECT_EQ(find("s[0, 1]"), nullptr);
    EXPECT_EQ(in.errorCode, kErrIndexRange);
}

TEST_F(Store, FailedDeclarationsLeaveTheChainAlone) {
    struct Case {
        const char* text;
        std::uint8_t type;
        ErrorCode error;
    };
    // Extents that are zero, negative or left empty give kErrZeroExtent, and an unclosed bracket
    // gives kErrBadArgument. A kTypeIString with no extent gives kErrIstringLength. Sizes beyond
    // memory give kErrOutOfMemory, for example 300,000,000 doubles, which is 2,400,000,000 bytes.
    // A name already taken in any case, here a system one, gives kErrAlreadyDeclared.
    const Case cases[] = {
        {"x[0]", kTypeInt, kErrZeroExtent},
        {"x[-2]", kTypeInt, kErrZeroExtent},
        {"x[3, 0]", kTypeInt, kErrZeroExtent},
        {"x[]", kTypeInt, kErrZeroExtent},
        {"x[5", kTypeInt, kErrBadArgument},
        {"s", kTypeIString, kErrIstringLength},
        {"x[2147483647]", kTypeInt, kErrOutOfMemory},
        {"x[65536, 65536, 65536]", kTypeInt, kErrOutOfMemory},
        {"x[99999999999]", kTypeInt, kErrOutOfMemory},
        {"x[300000000]", kTypeDouble, kErrOutOfMemory},
        {"system_int0", kTypeInt, kErrAlreadyDeclared},
    };
    // Each refusal must leave both the chain length and the tail as they were, so nothing
    // half-made stays linked.
    const std::size_t before = chainLength();
    Variable* const tail = in.variableTail;
    for (const Case& c : cases) {
        EXPECT_EQ(declare(c.text, c.type), nullptr) << c.text;
        EXPECT_EQ(in.errorCode, c.error) << c.text;
        EXPECT_EQ(chainLength(), before) << c.text;
        EXPECT_EQ(in.variableTail, tail) << c.text;
    }
}

TEST_F(Store, NamesAreCutToThirtyAndCompareWithoutCase) {
    // Only the first 30 characters are stored, while a lookup compares the full text. So the
    // 31-character name is unknown, and its first 30 characters, in any case, find the record.
    // allowStatement false keeps the failing lookup from trying the text as a statement.
    const std::string longName = "abcdefghijklmnopqrstuvwxyz01234";  // 31 characters
    Variable* v = declare(longName, kTypeInt);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(std::string(v->name), longName.substr(0, 30));
    EXPECT_EQ(find(longName, nullptr, false), nullptr);
    EXPECT_EQ(in.errorCode, kErrUnknownName);
    EXPECT_EQ(find(longName.substr(0, 30)), v);
    EXPECT_EQ(find("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123"), v);

    ASSERT_NE(declare("Count", kTypeInt), nullptr);
    // A second declaration that differs only in case is refused, even with another type.
    EXPECT_EQ(declare("COUNT", kTypeDouble), nullptr);
    EXPECT_EQ(in.errorCode, kErrAlreadyDeclared);
    // Leading blanks before a name are skipped; the name ends at a blank.
    EXPECT_EQ(find("  count  "), find("Count"));
}

TEST_F(Store, IndicesSelectElementsInsideTheStorage) {
    Variable* a = declare("a[10, 20]", kTypeInt);
    Variable* c = declare("c[2, 3, 4]", kTypeDouble);
    setInt(declare("i", kTypeInt), 3);
    setInt(declare("j", kTypeInt), 2);
    setInt(declare("neg", kTypeInt), -1);
    declare("f", kTypeFloat);
    ASSERT_TRUE(a && c);
    struct Case {
        const char* text;
        const Variable* array;
        std::int64_t element;  // -1: failure
        ErrorCode error;
    };
    // The first index varies fastest. In a[10, 20], a[9, 19] is 9 + 19 × 10 = 199, and a[i, j]
    // with i = 3 and j = 2 is 3 + 2 × 10 = 23. In c[2, 3, 4], c[1, 2, 3] is 1 + 2 × 2 + 3 × 6 =
    // 23. Missing trailing indices count as 0, so A[I] is element 3. An index past the declared
    // dimensions is out of range. Indices are evaluated like extents, with names looked up.
    const Case cases[] = {
        {"a", a, 0, kErrNone},
        {"a[9, 19]", a, 199, kErrNone},
        {"a[ 9 , 19 ]", a, 199, kErrNone},
        {"a[0x9, 1]", a, 19, kErrNone},
        {"a[i, j]", a, 23, kErrNone},
        {"A[I]", a, 3, kErrNone},
        {"a[2*1, 1]", a, 12, kErrNone},
        {"c[1, 2, 3]", c, 23, kErrNone},
        {"a[10, 0]", a, -1, kErrIndexRange},
        {"a[0, 20]", a, -1, kErrIndexRange},
        {"a[-1, 0]", a, -1, kErrIndexRange},
        {"a[neg]", a, -1, kErrIndexRange},
        {"a[0, 0, 1]", a, -1, kErrIndexRange},
        {"a[99999999999999999999]", a, -1, kErrIndexRange},
        {"a[9*1, 25*1]", a, -1, kErrIndexRange},
        {"a[f]", a, -1, kErrWrongType},
        {"a[nothing]", a, -1, kErrUnknownName},
        {"a[1", a, -1, kErrBadArgument},
    };
    for (const Case& k : cases) {
        const Place place = lookUp(k.text);
        EXPECT_EQ(in.errorCode, k.error) << k.text;
        if (k.element < 0) {
            EXPECT_FALSE(place) << k.text;
            continue;
        }
        ASSERT_EQ(place.variable, k.array) << k.text;
        const std::uint32_t size = typeInfo(place->typeCode).elementSize;
        // The address is element × element size from typeInfo, and the width is one element.
        EXPECT_EQ(place.address, place->storage + k.element * size) << k.text;
        EXPECT_EQ(place.width, size) << k.text;
        EXPECT_FALSE(place.oneCharacter) << k.text;
    }
}

TEST_F(Store, TextIndicesSelectCharactersStringsAndTails) {
    Variable* t = declare("t[10]", kTypeIString);
    Variable* names = declare("names[3]", kTypeString);
    Variable* grid = declare("grid[10, 5]", kTypeIString);
    Variable* s = declare("s", kTypeString);
    ASSERT_TRUE(t && names && grid && s);
    struct Case {
        const char* text;
        const Variable* var;
        std::int64_t offset;  // -1: failure
        std::uint32_t width;
        bool oneCharacter;
    };
    // A single index into a kTypeIString picks a character (oneCharacter), whose place runs to the
    // end of that string: t[10] is offset 10 with width 11 - 10 = 1, and grid[4] is offset 4 with
    // width 7. A second index picks the string, so grid[2, 3] is 3 × 11 + 2 = 35 with width 11 - 2
    // = 9, a tail and not one character. In a kTypeString array one index picks a whole string:
    // names[2] is 2 × 255 = 510, 255 bytes wide.
    const Case cases[] = {
        {"t[0]", t, 0, 11, true},
        {"t", t, 0, 11, false},
        {"t[10]", t, 10, 1, true},
        {"t[11]", t, -1, 0, false},
        {"names[2]", names, 510, 255, false},
        {"names[3]", names, -1, 0, false},
        {"names[1, 0]", names, -1, 0, false},
        {"grid[2, 3]", grid, 35, 9, false},
        {"grid[0, 4]", grid, 44, 11, false},
        {"grid[4]", grid, 4, 7, true},
        {"s[254]", s, 254, 1, true},
        {"s[255]", s, -1, 0, false},
        {"s", s, 0, 255, false},
    };
    for (const Case& k : cases) {
        const Place place = lookUp(k.text);
        if (k.offset < 0) {
            EXPECT_FALSE(place) << k.text;
            EXPECT_EQ(in.errorCode, kErrIndexRange) << k.text;
            continue;
        }
        ASSERT_EQ(place.variable, k.var) << k.text;
        EXPECT_EQ(place.address, place->storage + k.offset) << k.text;
        EXPECT_EQ(place.width, k.width) << k.text;
        EXPECT_EQ(place.oneCharacter, k.oneCharacter) << k.text;
    }
}

TEST_F(Store, MembersPointersAndTheirFailures) {
    // A record instance: its storage word holds the head of its member chain.
    Variable* rec = declare("rec", kTypeUser);
    // The head is a bare Variable that is not on the main chain; m is declared onto it, and its
    // pointer is stored in rec's storage word.
    auto* head = new Variable;
    Variable* m = declare("m", kTypeInt, 1, head);
    ASSERT_TRUE(rec && m);
    std::memcpy(rec->storage, &head, sizeof head);
    setInt(m, 4);
    Variable* a = declare("a[5, 2]", kTypeInt);
    Variable* x = declare("x", kTypeInt);
    Variable* p = declare("p", kTypePointer);
    declare("dangling", kTypePointer);
    Variable* forged = declare("forged", kTypePointer);
    ASSERT_TRUE(p && forged);
    pointAt(p, x);
    // forged holds p's word plus one, a value that no referenceWord call gave out.
    storeValue<std::uintptr_t>(forged->storage, loadValue<std::uintptr_t>(p->storage) + 1);

    EXPECT_EQ(find("rec.m"), m);
    EXPECT_EQ(find("REC.M"), m);
    EXPECT_EQ(find("rec.nothing", nullptr, false), nullptr);
    EXPECT_EQ(in.errorCode, kErrUnknownName);
    // For an unknown member, the error detail holds the whole reference text.
    EXPECT_EQ(std::string(in.errorDetail), "rec.nothing");
    // The member part of something that is not a record is ignored.
    EXPECT_EQ(find("x.y"), x);
    // A point inside an index is no member part; the index is read from the member.
    const Place element = lookUp("a[rec.m, 1]");
    ASSERT_EQ(element.variable, a);
    // rec.m is 4, so the element is 4 + 1 × 5 = 9, which lies 9 × 4 = 36 bytes in.
    EXPECT_EQ(element.address, a->storage + (4 + 1 * 5) * 4);

    // # reads the pointer's word and names the place that word was made from.
    EXPECT_EQ(find("#p"), x);
    EXPECT_EQ(lookUp("#p").address, x->storage);
    // A pointer never set, or holding a word no reference was given out as, names nothing.
    for (const char* unset : {"#dangling", "#forged"}) {
        EXPECT_EQ(find(unset, nullptr, false), nullptr) << unset;
        EXPECT_EQ(in.errorCode, kErrUnknownName) << unset;
    }
    // A bare # and an empty text both name nothing.
    EXPECT_EQ(find("#", nullptr, false), nullptr);
    EXPECT_EQ(find("", nullptr, false), nullptr);
    EXPECT_EQ(in.errorCode, kErrUnknownName);
}

TEST_F(Store, LookupsLeaveTheRecordAlone) {
    Variable* a = declare("a[4]", kTypeInt);
    ASSERT_NE(a, nullptr);
    std::uint8_t* const storage = a->storage;
    const Place first = lookUp("a[1]");
    const Place second = lookUp("a[3]");
    EXPECT_EQ(first.address, storage + 4);
    EXPECT_EQ(second.address, storage + 12);
    EXPECT_EQ(a->storage, storage);
    EXPECT_EQ(a->count, 4u);
    // Lookups only compute places and change neither storage nor count.
    EXPECT_EQ(lookUp("a").address, storage) << "no index: the first element, whatever was looked up before";
}

TEST_F(Store, PointerWordsNameTheElementTheyWereMadeFor) {
    ASSERT_TRUE(declare("a[3]", kTypeInt) && declare("names[3]", kTypeString) &&
                declare("t[10]", kTypeIString) && declare("grid[10, 5]", kTypeIString) &&
                declare("s", kTypeString));
    // For each reference the word must be nonzero, the same on a repeated lookup, and lead back
    // through referencedPlace to the same variable, address and width.
    for (const char* reference : {"a", "a[2]", "names[1]", "t", "t[4]", "grid[2, 3]", "grid[0, 1]", "s"}) {
        const Place place = lookUp(reference);
        const std::uint64_t word = referenceWord(in, place);
        EXPECT_NE(word, 0u) << reference;
        EXPECT_EQ(referenceWord(in, lookUp(reference)), word) << reference << ": one element, one word";
        const Place named = referencedPlace(in, word);
        EXPECT_EQ(named.variable, place.variable) << reference;
        EXPECT_EQ(named.address, place.address) << reference;
        EXPECT_EQ(named.width, place.width) << reference;
    }
    EXPECT_NE(referenceWord(in, lookUp("a[1]")), referenceWord(in, lookUp("a[2]")));

    // Once its variable is deleted a word names nothing, not even a namesake declared later, and no
    // later element gets it back.
    const std::uint64_t word = referenceWord(in, lookUp("a[2]"));
    char name[] = "a";
    // deleteVariable returns the record before the deleted one, so a non-null result means the
    // delete happened.
    ASSERT_NE(deleteVariable(in, name, nullptr), nullptr);
    EXPECT_FALSE(referencedPlace(in, word));
    ASSERT_NE(declare("a[3]", kTypeInt), nullptr);
    EXPECT_FALSE(referencedPlace(in, word));
    EXPECT_NE(referenceWord(in, lookUp("a[2]")), word);
}

TEST_F(Store, InsideASubCallGlobalsAreFoundAfterTheLocals) {
    Variable* global = declare("g", kTypeInt);
    Variable* both = declare("shared", kTypeInt);
    Variable* arr = declare("arr[4]", kTypeInt);
    setInt(declare("i", kTypeInt), 1);
    ASSERT_TRUE(global && both && arr);

    // Enter a call: the chain after DECIMAL_PREC becomes the call's locals.
    ASSERT_TRUE(in.scopeStack.pushBack(in.userChainHead()));
    auto* localHead = new Variable;
    localHead->isLocal = true;
    localHead->prev = &in.DECIMAL_PREC;
    in.DECIMAL_PREC.next = localHead;
    Variable* local = declare("shared", kTypeInt, 1, localHead);
    Variable* localIndex = declare("i", kTypeInt, 1, localHead);
    ASSERT_TRUE(local && localIndex);
    setInt(localIndex, 3);

    // With no explicit head, a lookup tries the locals first and then the globals: shared finds
    // the local one, and g finds the global.
    EXPECT_EQ(find("shared"), local);
    EXPECT_EQ(find("g"), global);
    EXPECT_EQ(find("g", localHead, false), nullptr) << "an explicit chain has no fallback";
    // The index variable is found the way any name is: the local i, also for a global array.
    const Place element = lookUp("arr[i]");
    ASSERT_EQ(element.variable, arr);
    // The local i is 3, so the element lies 3 × 4 = 12 bytes in, not at the 4 bytes the global i =
    // 1 would give.
    EXPECT_EQ(element.address, arr->storage + 3 * 4);
    EXPECT_EQ(find("arr[9]"), nullptr);
    EXPECT_EQ(in.errorCode, kErrIndexRange);
    // A declaration inside the call is a local.
    Variable* made = declare("made", kTypeInt);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->prev, localIndex);
    // reset (the destructor) unwinds the open call and releases its locals.
}

TEST_F(Store, ANameThatIsNoVariableRunsAsAStatement) {
    // The label statement (slot 23) leaves no value, but declares its label.
    const std::string labelStatement = "\xFF\xE1\xE7 Found";
    // With allowStatement false the statement text is only a name. It is unknown, and the label is
    // not declared.
    EXPECT_EQ(find(labelStatement, nullptr, false), nullptr);
    EXPECT_EQ(in.errorCode, kErrUnknownName);
    EXPECT_EQ(find("Found", nullptr, false), nullptr);

    // With allowStatement true the token line runs as the label statement. No variable comes back,
    // errorCode stays kErrNone, and Found then exists as a kTypeLabel record.
    EXPECT_EQ(find(labelStatement), nullptr);
    EXPECT_EQ(in.errorCode, kErrNone);
    Variable* label = find("Found");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->typeCode, kTypeLabel);

    // Plain unknown names, and token bytes that do not run as a statement, fail with
    // kErrUnknownName, with the detail holding the text.
    for (const char* text : {"nowhere", "\xFF\xEF\xE9", "\xFF\xE1"}) {
        EXPECT_EQ(find(text), nullptr) << text;
        EXPECT_EQ(in.errorCode, kErrUnknownName) << text;
        EXPECT_EQ(std::string(in.errorDetail), text);
    }
}

TEST_F(Store, ResultTypesNameTheResultVariables) {
    // Several type numbers share one result variable: 2 and 19 both give systemInt, and 17 and 18
    // give systemInt64. A number outside the map, a negative one included, gives null.
    const std::pair<std::int32_t, Variable*> cases[] = {
        {0, in.systemString},  {2, in.systemInt},      {19, in.systemInt},   {3, in.systemFloat},
        {14, in.systemDouble}, {16, in.systemPointer}, {17, in.systemInt64}, {18, in.systemInt64},
        {99, nullptr},         {5, nullptr},           {-1, nullptr},
    };
    for (const auto& [type, var] : cases)
        EXPECT_EQ(resultVariable(in, type), var) << type;
}

TEST_F(Store, DeleteUnlinksAndReleases) {
    Variable* first = declare("first", kTypeInt);
    Variable* middle = declare("middle[3]", kTypeString);
    Variable* last = declare("last", kTypeDouble);
    ASSERT_TRUE(first && middle && last);

    char middleName[] = "middle";
    // deleteVariable takes either a name or a record. Deleting the tail makes the record before it
    // the new tail, with no next.
    EXPECT_EQ(deleteVariable(in, middleName, nullptr), first);
    EXPECT_EQ(first->next, last);
    EXPECT_EQ(last->prev, first);
    EXPECT_EQ(deleteVariable(in, nullptr, last), first);
    EXPECT_EQ(in.variableTail, first);
    EXPECT_EQ(first->next, nullptr);

    struct Refused {
        const char* name;
        ErrorCode error;
    };
    // System records are refused by name in any case with kErrSystemVariable and stay usable,
    // while an unknown name gives kErrUnknownName.
    for (const Refused& r :
         {Refused{"SYSTEM_STDIN0", kErrSystemVariable}, Refused{"DECIMAL_PREC", kErrSystemVariable},
          Refused{"SYSTEM_INT0", kErrSystemVariable}, Refused{"system_string0", kErrSystemVariable},
          Refused{"missing", kErrUnknownName}}) {
        std::string name = r.name;
        in.errorCode = 0;
        EXPECT_EQ(deleteVariable(in, name.data(), nullptr), nullptr) << r.name;
        EXPECT_EQ(in.errorCode, r.error) << r.name;
    }
    EXPECT_EQ(in.systemInt->typeCode, kTypeInt);
}

TEST_F(Store, DeleteReleasesMemberChainsButNotSharedStorage) {
    Variable* recs = declare("recs[2]", kTypeUser);
    ASSERT_NE(recs, nullptr);
    for (std::uint32_t i = 0; i < 2; ++i) {
        auto* head = new Variable;
        ASSERT_NE(declare("m", kTypeString, 1, head), nullptr);
        // Each element of recs holds its own member-chain head, one pointer word per element at i
        // × kWordSize.
        std::memcpy(recs->storage + i * kWordSize, &head, sizeof head);
    }
    EXPECT_NE(deleteVariable(in, nullptr, recs), nullptr);

    // A by-reference record shares another variable's storage: deleting it leaves that storage alone.
    Variable* owner = declare("owner[4]", kTypeInt);
    Variable* ref = declare("ref[]", kTypeInt, 0);
    ASSERT_TRUE(owner && ref);
    // byReference marks the storage as borrowed from owner. Deleting ref must leave that block
    // alone, so owner[0] can still be written and found afterwards.
    ref->byReference = true;
    ref->storage = owner->storage;
    ref->count = owner->count;
    std::memcpy(ref->dims, owner->dims, sizeof ref->dims);
    EXPECT_NE(deleteVariable(in, nullptr, ref), nullptr);
    setInt(owner, 7);
    EXPECT_EQ(find("owner[0]"), owner);
}

}  // namespace
}  // namespace basalt
