#include "values/variable_store.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string_view>

#include "core/command_table.h"
#include "core/error_codes.h"
#include "core/interpreter.h"
#include "core/line_parser.h"
#include "core/line_table.h"
#include "core/statement_record.h"
#include "values/evaluator.h"
#include "values/name_index.h"
#include "values/text_helpers.h"
#include "values/type_codes.h"
#include "values/value_access.h"

namespace basalt {
namespace {

// The largest block one variable may own; a larger declaration is refused as out of memory.
constexpr std::uint64_t kMaxStorageBytes = 0x7FFFFFFFu;
// Every owned block spans at least one 64-bit word, so that reading the handle word of a type whose element
// size is 0 (WINDOW, LABEL_0, ...) stays inside it.
constexpr std::size_t kMinimumBlock = 8;
constexpr int kMaxDimensions = 3;
// Truncated real numbers are saturated here, far beyond any extent or index that can be valid.
constexpr double kSaturation = 4.0e18;

char upperAscii(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
bool isAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Writes a NUL at a position for as long as it lives, then puts the byte back.
class TextCut {
  public:
    TextCut() = default;
    explicit TextCut(char* at) { cut(at); }
    ~TextCut() {
        if (at_) *at_ = saved_;
    }
    TextCut(const TextCut&) = delete;
    TextCut& operator=(const TextCut&) = delete;

    void cut(char* at) {
        if (!at || at_) return;
        at_ = at;
        saved_ = *at;
        *at = '\0';
    }

  private:
    char* at_ = nullptr;
    char saved_ = '\0';
};

// The items of a bracketed list as a declaration or a reference writes it after its "[": "a, b, c]". The
// list ends at the matching "]"; items are separated by the commas that stand outside quotes, brackets
// and parentheses, so an item may itself be an indexed name or a function call. Items after the third
// are ignored. The text is cut while the list lives and restored afterwards.
class BracketList {
  public:
    // False when the list has no closing bracket.
    bool split(char* text);
    int count() const { return count_; }
    char* item(int i) const { return items_[i]; }

  private:
    char* items_[kMaxDimensions] = {};
    int count_ = 0;
    TextCut cuts_[kMaxDimensions + 1];
};

bool BracketList::split(char* text) {
    bool inQuote = false;
    int brackets = 0;
    char* close = nullptr;
    for (char* p = text; *p != '\0' && !close; ++p) {
        if (*p == '"') inQuote = !inQuote;
        if (inQuote) continue;
        if (*p == '[') ++brackets;
        if (*p == ']' && brackets-- == 0) close = p;
    }
    if (!close) return false;
    cuts_[kMaxDimensions].cut(close);

    items_[0] = text;
    count_ = 1;
    inQuote = false;
    brackets = 0;
    int parentheses = 0;
    for (char* p = text; *p != '\0'; ++p) {
        if (*p == '"') inQuote = !inQuote;
        if (inQuote) continue;
        if (*p == '[') ++brackets;
        if (*p == ']') --brackets;
        if (*p == '(') ++parentheses;
        if (*p == ')') --parentheses;
        if (*p == ',' && brackets == 0 && parentheses == 0) {
            cuts_[count_ - 1].cut(p);
            if (count_ == kMaxDimensions) break;
            items_[count_++] = p + 1;
        }
    }
    return true;
}

// An integer with automatic base: 0x... hexadecimal, a leading 0 octal, else decimal; saturates.
std::int64_t readAutoBase(const char* text) {
    return std::strtoll(text, nullptr, 0);
}

// A real number truncated toward zero; NaN gives -1 (refused like any negative value), huge values saturate.
std::int64_t truncateSaturated(double value) {
    if (std::isnan(value)) return -1;
    if (value >= kSaturation) return static_cast<std::int64_t>(kSaturation);
    if (value <= -kSaturation) return -static_cast<std::int64_t>(kSaturation);
    return static_cast<std::int64_t>(value);
}

// Evaluates an expression item and truncates it; false with the evaluator's error.
bool evaluateTruncated(Interpreter& in, const char* text, std::int64_t& value) {
    const double result = evaluateExpression(in, text);
    if (in.errorCode != 0) return false;
    value = truncateSaturated(result);
    return true;
}

// True when a text holds an operator (or a constant token), so that it must be evaluated.
bool containsOperator(const char* text) {
    for (const char* p = text; *p != '\0'; ++p) {
        if (std::strchr("*+-<>|&=~^/(@%", *p) || static_cast<std::uint8_t>(*p) == kConstantTokenLead)
            return true;
    }
    return false;
}

// One extent of a declaration: an expression when it starts like one or holds an operator (so that
// "2*n" is not read as 2), else an integer with automatic base. Extents are bounded so that an ISTRING's
// extra byte and the product of three extents stay representable.
bool readExtent(Interpreter& in, char* text, std::int32_t& extent) {
    text = skipBlanks(text);
    const char first = text[0];
    const auto lead = static_cast<std::uint8_t>(first);
    std::int64_t value = 0;
    if (first == '(' || first == '@' || isAsciiLetter(first) || lead == kStatementTokenLead ||
        containsOperator(text)) {
        if (!evaluateTruncated(in, text, value)) return false;
    } else {
        value = readAutoBase(text);
    }
    if (value <= 0) {
        in.errorCode = kErrZeroExtent;
        return false;
    }
    if (value >= INT32_MAX) {
        in.errorCode = kErrOutOfMemory;
        return false;
    }
    extent = static_cast<std::int32_t>(value);
    return true;
}

struct Dimensions {
    std::int32_t extents[kMaxDimensions] = {0, 0, 0};
    int count = 0;
};

// The extents written after a declaration's "["; false with errorCode set.
bool readDimensions(Interpreter& in, char* text, Dimensions& dims) {
    BracketList list;
    if (!list.split(text)) {
        in.errorCode = kErrBadArgument;
        return false;
    }
    for (int i = 0; i < list.count(); ++i) {
        if (!readExtent(in, list.item(i), dims.extents[i])) return false;
    }
    dims.count = list.count();
    return true;
}

// Where a declaration of `name` goes in the chain from `head` on: after `last`, joining `index` (null for a
// chain without one); `taken` when the chain already has a record of that name. Chain head records have no
// name and never clash. The part of the chain that has an index answers through it (it runs to the chain's
// end), so only the embedded records before it, or a short chain without an index, are walked.
struct ChainEnd {
    Variable* last = nullptr;
    NameIndex* index = nullptr;
    bool taken = false;
};

ChainEnd findChainEnd(Interpreter& in, Variable* head, const char* name) {
    ChainEnd end;
    end.last = head;
    for (Variable* v = head; v; v = v->next) {
        if (v->names) {
            end.index = v->names;
            end.taken = v->names->find(name) != nullptr;
            end.last = v->names->last();
            return end;
        }
        if (v->name[0] != '\0' && sameName(v->name, name)) {
            end.taken = true;
            return end;
        }
        end.last = v;
    }
    // The first declaration after the embedded records starts the user globals.
    if (end.last == &in.DECIMAL_PREC && !in.globalNames.last()) end.index = &in.globalNames;
    return end;
}

// True when the stored name equals the first `length` bytes of `name`, ignoring ASCII case. An empty name
// matches nothing (chain head records have empty names).
bool nameMatches(const char* stored, const char* name, std::size_t length) {
    if (length == 0) return false;
    for (std::size_t i = 0; i < length; ++i) {
        if (stored[i] == '\0' || upperAscii(stored[i]) != upperAscii(name[i])) return false;
    }
    return stored[length] == '\0';
}

// The first record of the chain from `v` on that is called `name`. The part of the chain that has an index
// answers through it; names in an indexed chain are unique, so its one record of the name is the first.
Variable* findInChain(Variable* v, std::string_view name) {
    for (; v; v = v->next) {
        if (v->names) return v->names->find(name);
        if (nameMatches(v->name, name.data(), name.size())) return v;
    }
    return nullptr;
}

// One index of a reference: an expression, an integer with automatic base, or the name of an INT variable.
bool readIndex(Interpreter& in, char* text, std::int64_t& index) {
    text = skipBlanks(text);
    if (containsOperator(text)) return evaluateTruncated(in, text, index);
    if (isDigit(text[0])) {
        index = readAutoBase(text);
        return true;
    }
    const Place named = resolveVariable(in, text, nullptr, false);
    if (!named) return false;
    if (named->typeCode != kTypeInt || !named.address) {
        in.errorCode = kErrWrongType;
        return false;
    }
    index = loadValue<std::int32_t>(named.address);
    return true;
}

// Narrows a place in a dimensioned variable to the element its index text (after "[") addresses.
bool selectElement(Interpreter& in, Place& place, char* indexText) {
    const Variable& v = *place.variable;
    std::int64_t index[kMaxDimensions] = {0, 0, 0};
    int given = 0;
    {
        BracketList list;
        if (!list.split(indexText)) {
            in.errorCode = kErrBadArgument;
            return false;
        }
        given = list.count();
        for (int i = 0; i < given; ++i) {
            if (!readIndex(in, list.item(i), index[i])) return false;
        }
    }
    for (int i = 0; i < given; ++i) {
        if (index[i] < 0 || index[i] >= static_cast<std::int64_t>(v.dims[i])) {
            in.errorCode = kErrIndexRange;
            return false;
        }
    }
    // The extents may come from elsewhere (a by-reference parameter), so the block's size has the last
    // word: the element number is built so that it cannot overflow, and its bytes must lie in the block.
    const bool isText = v.typeCode == kTypeString;
    const bool byCharacter = isText && v.textStride == 1;
    const std::int64_t unit = isText ? v.textStride : typeInfo(v.typeCode).elementSize;
    const std::int64_t span = byCharacter ? 1 : unit;
    const auto limit = static_cast<std::int64_t>(storageBytes(v));
    std::int64_t element = index[2];
    bool inside = v.storage != nullptr && unit > 0;
    for (int d = 1; d >= 0 && inside; --d) {
        const std::int64_t extent = v.dims[d] > 0 ? v.dims[d] : 0;
        inside = extent == 0 || element <= limit / extent;
        element = inside ? element * extent + index[d] : 0;
    }
    if (!inside || element > limit || element * unit + span > limit) {
        in.errorCode = kErrIndexRange;
        return false;
    }
    const std::int64_t offset = element * unit;
    place.address = v.storage + offset;
    place.width = static_cast<std::uint32_t>(std::min<std::int64_t>(unit, limit - offset));
    if (byCharacter) {
        // The rest of the text from the addressed character, never past the block. With one index a
        // stored text replaces just that character.
        place.width = static_cast<std::uint32_t>(std::min<std::int64_t>(v.dims[0] - index[0], limit - offset));
        place.oneCharacter = given == 1;
    }
    return true;
}

enum class Lookup { kFound, kNotFound, kFailed };

// Steps of a lookup on one chain: the name (after an optional "#"), then the index in brackets. The member
// part has already been cut off by the caller. Each record found is held by the statement in progress
// before an index expression runs, so that nothing the expression does can free it under the lookup.
Lookup lookUpName(Interpreter& in, char* text, Variable* chainHead, Place& result) {
    result = Place{};
    const bool dereference = text[0] == '#';
    char* name = dereference ? text + 1 : text;
    char* bracket = std::strlen(name) > 1 ? std::strchr(name, '[') : nullptr;
    std::size_t length = 0;
    while (name + length != bracket && name[length] != '\0' && !isBlank(name[length]))
        ++length;

    Variable* v = findInChain(chainHead ? chainHead : &in.SYSTEM_STDOUT0, std::string_view(name, length));
    if (!v) return Lookup::kNotFound;
    if (!in.hold(v)) return Lookup::kFailed;

    Place place = placeOf(*v);
    if (dereference) {
        // The pointer's word names its target element; a word that names nothing finds nothing.
        place = v->typeCode == kTypePointer ? referencedPlace(in, loadValue<std::uintptr_t>(place.address))
                                            : Place{};
        if (!place) return Lookup::kNotFound;
        if (!in.hold(place.variable)) return Lookup::kFailed;
        if (bracket) place = placeOf(*place.variable);
    }
    if (bracket && place->dimensioned && !selectElement(in, place, bracket + 1)) return Lookup::kFailed;
    result = place;
    return Lookup::kFound;
}

// Runs a text that names no variable as a statement and yields the result variable it filled.
Place runAsStatement(Interpreter& in, const char* text) {
    char line[kArgumentCapacity];
    const std::size_t length = std::strlen(text);
    if (length >= sizeof line) {
        in.errorCode = kErrUnknownName;
        return {};
    }
    std::memcpy(line, text, length + 1);
    StatementRecordPtr record(newStatementRecord(in));
    if (!record) {
        if (in.errorCode == 0) in.errorCode = kErrOutOfMemory;
        return {};
    }
    if (parseLine(in, *record, line)) {
        in.errorCode = kErrUnknownName;
        return {};
    }
    if (!dispatch(in, *record)) return {};
    Variable* result = resultVariable(in, record->resultType);
    return result ? placeOf(*result) : Place{};
}

void recordDetail(Interpreter& in, const char* text) {
    std::strncpy(in.errorDetail, text, sizeof in.errorDetail - 1);
    in.errorDetail[sizeof in.errorDetail - 1] = '\0';
}

}  // namespace

bool isResultVariable(const Interpreter& in, const Variable* v) {
    return v == in.systemString || v == in.systemInt || v == in.systemFloat || v == in.systemDouble ||
           v == in.systemPointer || v == in.systemInt64;
}

Variable* lastOfChain(Variable* first) {
    if (first->names) return first->names->last();
    while (first->next)
        first = first->next;
    return first;
}

bool sameName(const char* a, const char* b) {
    for (;; ++a, ++b) {
        if (upperAscii(*a) != upperAscii(*b)) return false;
        if (*a == '\0') return true;
    }
}

std::uint8_t* storageStart(const Variable& v) {
    return v.storage;
}

std::uint64_t storageBytes(const Variable& v) {
    const std::uint64_t elementSize = v.typeCode == kTypeString ? 1 : typeInfo(v.typeCode).elementSize;
    return static_cast<std::uint64_t>(v.count) * elementSize;
}

Place placeOf(Variable& v) {
    Place place{&v, v.storage, 0, false};
    if (!v.storage) return place;
    const std::uint64_t bytes = storageBytes(v);
    std::uint64_t width = typeInfo(v.typeCode).elementSize;
    // A text addressed without index spans its first extent, or one element of an array of texts.
    if (v.typeCode == kTypeString) width = textElementBytes(v);
    place.width = static_cast<std::uint32_t>(std::min(width, bytes));
    return place;
}

Place referencedPlace(Interpreter& in, std::uint64_t word) {
    const ReferenceTable::Reference* reference = in.references.find(word);
    Variable* v = reference ? in.liveVariable(reference->serial) : nullptr;
    if (!v) return {};
    Place place = placeOf(*v);
    const std::uint64_t bytes = storageBytes(*v);
    if (reference->offset == 0 || !place.address) return place;
    if (reference->offset >= bytes) return {};
    place.address += reference->offset;
    if (v->typeCode == kTypeString) {
        // The rest of the text the element starts in.
        const std::uint64_t unit = std::max<std::uint64_t>(textElementBytes(*v), 1);
        const std::uint64_t rest = unit - reference->offset % unit;
        place.width = static_cast<std::uint32_t>(std::min(rest, bytes - reference->offset));
    } else {
        place.width = static_cast<std::uint32_t>(
            std::min<std::uint64_t>(typeInfo(v->typeCode).elementSize, bytes - reference->offset));
    }
    return place;
}

std::uint64_t referenceWord(Interpreter& in, const Place& place) {
    if (!place || !place.variable->storage || place.address < place.variable->storage) return 0;
    const auto offset = static_cast<std::uint64_t>(place.address - place.variable->storage);
    return in.references.wordFor(place.variable->serial, offset);
}

std::size_t textElementBytes(const Variable& v) {
    const std::int32_t step = v.textStride > 1 ? v.textStride : v.dims[0];
    return step > 0 ? static_cast<std::size_t>(step) : 0;
}

Variable* resultVariable(Interpreter& in, std::int32_t resultType) {
    switch (resultType) {
        case kTypeString:
            return in.systemString;
        case kTypeInt:
        case kTypeUInt:
            return in.systemInt;
        case kTypeFloat:
            return in.systemFloat;
        case kTypeDouble:
            return in.systemDouble;
        case kTypePointer:
            return in.systemPointer;
        case kTypeInt64:
        case kTypeUInt64:
            return in.systemInt64;
        default:
            return nullptr;
    }
}

Variable* createVariable(Interpreter& in, char* name, std::uint8_t typeCode, std::uint32_t elementCount,
                         Variable* chainHead) {
    char* dimensionText = nullptr;
    if (char* bracket = findOutsideQuotes(name, '[', false, false)) {
        *bracket = '\0';
        dimensionText = bracket + 1;
    }
    if (std::strlen(name) > kMaxNameLength) name[kMaxNameLength] = '\0';
    if (typeCode == kTypeIString && !dimensionText) {
        in.errorCode = kErrIstringLength;
        return nullptr;
    }
    Variable* const head = chainHead ? chainHead : &in.SYSTEM_STDIN0;
    ChainEnd end = findChainEnd(in, head, name);
    if (end.taken) {
        in.errorCode = kErrAlreadyDeclared;
        return nullptr;
    }

    // Size the storage before the record joins the chain, so that an extent expression never meets a
    // half-made variable and a failed declaration leaves the chain as it was.
    const bool isIString = typeCode == kTypeIString;
    std::uint64_t elements = elementCount;
    if (typeCode == kTypeString && elements != 0) elements = kStringCapacity;
    Dimensions dims;
    if (elements != 0 && dimensionText) {
        if (!readDimensions(in, dimensionText, dims)) return nullptr;
        if (isIString) dims.extents[0] += 1;  // room for the NUL
        std::uint64_t product = isIString ? 1 : elements;
        for (int i = 0; i < dims.count; ++i) {
            product *= static_cast<std::uint64_t>(dims.extents[i]);
            if (product > kMaxStorageBytes) {
                in.errorCode = kErrOutOfMemory;
                return nullptr;
            }
        }
        elements = product;
    }
    const std::uint8_t storedType =
        isIString && dimensionText && elements != 0 ? std::uint8_t{kTypeString} : typeCode;
    const std::uint64_t elementSize = storedType == kTypeString ? 1 : typeInfo(storedType).elementSize;
    const std::uint64_t bytes = elements * elementSize;
    if (elements > UINT32_MAX || bytes > kMaxStorageBytes) {
        in.errorCode = kErrOutOfMemory;
        return nullptr;
    }
    std::uint8_t* storage = nullptr;
    if (elements != 0) {
        storage = static_cast<std::uint8_t*>(std::calloc(bytes < kMinimumBlock ? kMinimumBlock : bytes, 1));
        if (!storage) {
            in.errorCode = kErrOutOfMemory;
            return nullptr;
        }
    }
    // An extent expression may have run a statement that declared or deleted variables: look for the end
    // again.
    if (dims.count != 0) end = findChainEnd(in, head, name);
    if (end.taken) {
        std::free(storage);
        in.errorCode = kErrAlreadyDeclared;
        return nullptr;
    }
    auto* var = new (std::nothrow) Variable;
    if (var) std::memcpy(var->name, name, std::strlen(name) + 1);
    if (!var || !in.noteCreated(*var) || (end.index && !end.index->append(*var))) {
        if (var) in.noteReleased(*var);
        delete var;
        std::free(storage);
        in.errorCode = kErrOutOfMemory;
        return nullptr;
    }
    var->prev = end.last;
    end.last->next = var;
    if (!chainHead) in.variableTail = var;

    var->typeCode = typeCode;
    if (typeCode == kTypeString) var->textStride = kStringCapacity;
    if (elements == 0) {
        var->dimensioned = dimensionText != nullptr || typeCode == kTypeString;
        return var;
    }
    var->count = static_cast<std::uint32_t>(elements);
    var->storage = storage;
    if (dimensionText) {
        for (int i = 0; i < kMaxDimensions; ++i)
            var->dims[i] = dims.extents[i];
        if (isIString) {
            var->typeCode = kTypeString;
            var->textStride = 1;
        }
        var->dimensioned = true;
    } else if (typeCode == kTypeString) {
        var->textStride = 1;
        var->dims[0] = kStringCapacity;
        var->dimensioned = true;
    }
    return var;
}

Place resolveVariable(Interpreter& in, char* reference, Variable* chainHead, bool allowStatement) {
    if (!reference) {
        in.errorCode = kErrUnknownName;
        return {};
    }
    char* const text = skipBlanks(reference);
    char* const point =
        text[0] != '\0' && text[1] != '\0' ? findOutsideQuotes(text, '.', true, false) : nullptr;

    Place result;
    Lookup outcome;
    {
        TextCut memberCut(point);
        outcome = lookUpName(in, text, chainHead, result);
    }

    if (outcome == Lookup::kNotFound) {
        // Inside a sub call the user globals are no longer on the chain: search them as they were saved.
        auto* const globals = static_cast<Variable*>(in.scopeStack.front());
        if (!chainHead && globals) {
            result = resolveVariable(in, text, globals, false);
            // Found there, or found with a bad index: either way the globals had the name.
            if (result || in.errorCode != kErrUnknownName) return result;
        }
        if (in.errorCode == 0) in.errorCode = kErrUnknownName;
        if (allowStatement && in.errorCode != kErrIndexRange) {
            in.errorCode = 0;
            result = runAsStatement(in, text);
        }
    }
    if (in.errorCode != 0) recordDetail(in, text);
    if (!point || !result || result->typeCode != kTypeUser) return result;

    // A member of a record: the element's storage word holds the head of its member chain.
    Variable* members = result.address ? loadValue<Variable*>(result.address) : nullptr;
    if (!members) {
        if (in.errorCode == 0) in.errorCode = kErrUnknownName;
        recordDetail(in, text);
        return {};
    }
    result = resolveVariable(in, point + 1, members, true);
    if (!result) recordDetail(in, text);
    return result;
}

Variable* deleteVariable(Interpreter& in, char* name, Variable* variable) {
    Variable* v = variable;
    if (!v) {
        v = name ? resolveVariable(in, name, nullptr, true).variable : nullptr;
        if (!v) {
            if (in.errorCode == 0) in.errorCode = kErrUnknownName;
            return nullptr;
        }
    }
    // The result variables are system variables too: the Interpreter keeps references to them.
    if (v->isStatic || isResultVariable(in, v)) {
        in.errorCode = kErrSystemVariable;
        return nullptr;
    }
    Variable* const previous = v->prev;
    in.unlinkVariable(v);
    in.dropVariable(v);
    return previous;
}

bool nameThroughIndirection(Interpreter& in, const char* argument, char (&name)[256]) {
    const char* text = skipBlanks(argument);
    if (*text != '$') {
        copyText(name, sizeof name, text);
        return true;
    }
    char reference[256];
    copyText(reference, sizeof reference, text + 1);
    const Place holder = resolveVariable(in, reference, nullptr, true);
    if (!holder) {
        if (in.errorCode == 0) in.errorCode = kErrUnknownName;
        return false;
    }
    const std::string_view held = holder->typeCode == kTypeString ? placeText(holder) : std::string_view{};
    std::snprintf(name, sizeof name, "%.*s", static_cast<int>(held.size()), held.data() ? held.data() : "");
    return true;
}

Variable* findLabel(Interpreter& in, const char* argument) {
    char name[256];
    if (!nameThroughIndirection(in, argument, name)) return nullptr;
    Variable* label = resolveVariable(in, name, nullptr, false).variable;
    if (!label) {
        in.errorCode = kErrLabelNotFound;
        return nullptr;
    }
    if (label->typeCode != kTypeLabel) {
        if (in.errorCode == 0) in.errorCode = kErrWrongType;
        return nullptr;
    }
    return label;
}

}  // namespace basalt
