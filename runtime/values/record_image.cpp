/*
 * Flattens user-type instances into and out of contiguous byte runs, and copies one instance into
 * another. forEachRun walks a member chain depth-first, descending into each element of a nested
 * record member, and hands each non-record member's storage to a callback. instanceSize,
 * packInstance, unpackInstance, writeInstance and readInstance are each one such walk with a
 * different callback, so all five see the same member order and sizes. copyInstance instead walks
 * two chains side by side. The terminate functions put back the final NUL of every text element
 * after raw bytes land in storage.
 */
#include "values/record_image.h"

#include <algorithm>
#include <cstring>

#include "core/error_codes.h"
#include "core/interpreter.h"
#include "values/text_helpers.h"
#include "values/type_codes.h"
#include "values/value_access.h"
#include "values/variable_store.h"

namespace basalt {
namespace {

// Bytes of a non-record member's storage.
std::size_t memberBytes(const Variable& v) {
    // For example, a count of 10 and an element size of 4 give 40 bytes.
    return static_cast<std::size_t>(v.count) * typeInfo(v.typeCode).elementSize;
}

// Calls visit(member bytes, size) for every non-record member in flat-image order; stops when it returns
// false.
template <typename Visit>
bool forEachRun(const Variable* head, Visit&& visit) {
    // The head record carries no data; the walk starts at its next.
    for (const Variable* m = head ? head->next : nullptr; m; m = m->next) {
        if (m->typeCode == kTypeUser) {
            for (std::uint32_t i = 0; i < m->count; ++i) {
                // Each element of a nested record has its own chain; a false from inside it ends
                // the whole walk.
                if (!forEachRun(elementChain(*m, i), visit)) return false;
            }
        } else if (m->count != 0 && storageStart(*m)) {
            if (!visit(storageStart(*m), memberBytes(*m))) return false;
        }
    }
    return true;
}

}  // namespace

Variable* elementChain(const Variable& record, std::uint32_t index) {
    std::uint8_t* storage = storageStart(record);
    if (!storage || index >= record.count) return nullptr;
    // A record variable's storage holds one chain pointer per element, kWordSize bytes apart:
    // element 2 is read at offset 2 * kWordSize.
    return loadValue<Variable*>(storage + static_cast<std::size_t>(index) * kWordSize);
}

std::size_t instanceSize(Interpreter&, const Variable* head) {
    std::size_t total = 0;
    // The callback always returns true, so every run is summed; the byte pointer is unused.
    forEachRun(head, [&](std::uint8_t*, std::size_t n) {
        total += n;
        return true;
    });
    return total;
}

std::uint8_t* packInstance(Interpreter&, std::uint8_t* destination, const Variable* head) {
    forEachRun(head, [&](std::uint8_t* bytes, std::size_t n) {
        // The caller must provide room for instanceSize bytes; the returned pointer is one past
        // the last byte written, so instances can be packed end to end.
        std::memcpy(destination, bytes, n);
        destination += n;
        return true;
    });
    return destination;
}

const std::uint8_t* unpackInstance(Interpreter&, const std::uint8_t* source, const Variable* head) {
    forEachRun(head, [&](std::uint8_t* bytes, std::size_t n) {
        // The same walk as packInstance, copying into each member's storage; returns the source
        // position just after the instance.
        std::memcpy(bytes, source, n);
        source += n;
        return true;
    });
    return source;
}

bool writeInstance(Interpreter&, std::FILE* stream, const Variable* head) {
    if (!stream) return false;
    return forEachRun(head, [&](std::uint8_t* bytes, std::size_t n) {
        // A zero-length run counts as written; a short fwrite ends the walk and makes the result
        // false.
        return n == 0 || std::fwrite(bytes, 1, n, stream) == n;
    });
}

std::size_t readInstance(Interpreter&, std::FILE* stream, const Variable* head) {
    if (!stream) return 0;
    std::size_t total = 0;
    forEachRun(head, [&](std::uint8_t* bytes, std::size_t n) {
        const std::size_t got = n == 0 ? 0 : std::fread(bytes, 1, n, stream);
        total += got;
        // A partial read still moves on to the next member; only a read that delivered nothing
        // stops the walk, and the total then tells the caller how many bytes arrived.
        return n == 0 || got > 0;
    });
    return total;
}

bool copyInstance(Interpreter& in, Variable* destination, const Variable* source) {
    Variable* d = destination ? destination->next : nullptr;
    const Variable* s = source ? source->next : nullptr;
    // The pairing stops when either chain ends, so trailing members of the longer instance are
    // left untouched.
    for (; d && s; d = d->next, s = s->next) {
        if (d->typeCode != s->typeCode) {
            in.errorCode = kErrCannotAssign;
            return false;
        }
        // Every element the two members have in common is copied, not only the first.
        std::uint8_t* to = storageStart(*d);
        const std::uint8_t* from = storageStart(*s);
        // Used by the fixed-size types below: a 3-element array copied into a 5-element one fills
        // only the first 3 elements.
        const std::size_t bytes = static_cast<std::size_t>(std::min(storageBytes(*d), storageBytes(*s)));
        switch (d->typeCode) {
            case kTypeString: {
                // Text by text, each bounded by the smaller of the two, so a long text never overruns a short
                // one; an element too small for more than its NUL stays empty.
                const std::size_t toStep = textElementBytes(*d);
                const std::size_t fromStep = textElementBytes(*s);
                if (!to || !from || toStep == 0 || fromStep == 0) break;
                // A text member's count is its total bytes, so dividing by the per-text size gives
                // its number of texts. For example, 100 bytes in texts of 25 give 4, and copying
                // them into texts of 20 copies at most 19 characters each.
                const std::size_t texts = std::min(d->count / toStep, s->count / fromStep);
                const int length = static_cast<int>(std::min(toStep, fromStep)) - 1;
                for (std::size_t i = 0; i < texts && length > 0; ++i) {
                    boundedCopy(reinterpret_cast<char*>(to + i * toStep),
                                reinterpret_cast<const char*>(from + i * fromStep), length);
                }
                break;
            }
            case kTypeUser:
                for (std::uint32_t i = 0; i < d->count; ++i) {
                    // A nested record recurses element by element; an error at any depth stops the
                    // copy at once.
                    if (!copyInstance(in, elementChain(*d, i), elementChain(*s, i))) return false;
                }
                break;
            case kTypePointer:
            case kTypeChar:
            case kTypeWord:
            case kTypeInt:
            case kTypeFloat:
            case kTypeUInt:
            case kTypeDouble:
            case kTypeInt64:
            case kTypeUInt64:
            case kTypeMemory:
            case kTypeFile:
            case kTypeBFile:
                // memmove tolerates the two storages overlapping.
                if (to && from) std::memmove(to, from, bytes);
                break;
            default:
                in.errorCode = kErrCannotAssign;
                return false;
        }
    }
    return true;
}

const Variable* memberChain(const Place& place) {
    // A record place's address holds the pointer to its element's member chain.
    return place && place->typeCode == kTypeUser ? loadValue<Variable*>(place.address) : nullptr;
}

ByteSpan valueStorage(const Variable& v) {
    if (!v.storage) return {};
    return {v.storage, static_cast<std::size_t>(storageBytes(v))};
}

void terminateTexts(const Variable& v) {
    if (v.typeCode == kTypeString) {
        std::uint8_t* start = v.storage;
        const std::size_t total = v.count;
        std::size_t step = textElementBytes(v);
        // A step of zero, or one larger than the storage, treats the whole storage as one text.
        // For example, a count of 60 and a step of 20 put NULs at bytes 19, 39 and 59.
        if (step == 0 || step > total) step = total;
        for (std::size_t end = step; start && step > 0 && end <= total; end += step)
            start[end - 1] = 0;
    } else if (v.typeCode == kTypeUser) {
        // Every member chain of every element is terminated, which recurses back here for nested
        // members.
        for (std::uint32_t i = 0; i < v.count; ++i)
            terminateChainTexts(elementChain(v, i));
    }
}

void terminateChainTexts(const Variable* head) {
    for (const Variable* m = head ? head->next : nullptr; m; m = m->next)
        terminateTexts(*m);
}

}  // namespace basalt
