// Memory blocks and the executable's own resources.
//
// A MEMORY variable holds a block's address in its storage word, and nothing else. The blocks belong to the
// Interpreter's block table (core/open_handles.h), which knows every block this run allocated and the size
// recorded for it, so every copy of a word sees the same block and the same size: a word is resized,
// freed, read or written through only when the table knows it, so a copy of a word whose block was freed
// through another variable, or a number a script managed to put into the word, names no block. The table
// never hands an address out twice in a run, so such a word names no later block either. Every block ends
// with a hidden zero byte, so a block used as a text ends inside it.
//
// MEMGET and MEMPUT move one record between a block and a variable: record n of size s starts at byte
// (n - 1) * s plus an optional offset. A record variable travels member by member without padding (its flat
// image, values/record_image.h), any other variable as its raw storage. A record must lie inside the
// block, with the offset counted, so no record is read or written past a block.
#include "statements/system/memory.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "core/error_codes.h"
#include "core/interpreter.h"
#include "core/statement_record.h"
#include "platform/platform.h"
#include "values/arguments.h"
#include "values/record_image.h"
#include "values/results.h"
#include "values/type_codes.h"
#include "values/value_access.h"
#include "values/variable_store.h"

namespace basalt {
namespace {

// A MEMORY argument: the element that holds its block's word.
struct BlockArgument {
    std::uint8_t* word = nullptr;

    std::uint64_t address() const { return loadValue<std::uintptr_t>(word); }
    void hold(std::uint8_t* bytes) const { storeValue<std::uint8_t*>(word, bytes); }
};

bool blockArgument(Interpreter& in, StatementRecord& record, int index, BlockArgument& out) {
    ArgValue value;
    if (!getArgument(in, value, record, index, kTypeMemory)) return false;
    if (!value.variable || !value.dataAddress) return raiseError(in, kErrWrongType);
    out.word = value.dataAddress;
    return true;
}

// Resolves argument `index` as a number and returns its 32-bit integer form.
bool intArgument(Interpreter& in, StatementRecord& record, int index, std::int32_t& out) {
    ArgValue value;
    if (!getArgument(in, value, record, index, kWantNumeric)) return false;
    out = value.asInt;
    return true;
}

// MEMGET and MEMPUT: block, record number from 1, variable name [, byte offset].
bool transferBlockRecord(Interpreter& in, StatementRecord& record, bool reading) {
    if (record.argc < 3 || record.argc > 4) return raiseError(in, kErrWrongArgCount);
    BlockArgument block;
    if (!blockArgument(in, record, 0, block)) return false;
    if (!in.memoryBlocks.find(block.address())) return true;
    std::int32_t number = 0;
    if (!intArgument(in, record, 1, number)) return false;
    if (number <= 0) return raiseError(in, kErrIndexRange);
    const Place v = resolveVariable(in, record.args[2], nullptr, false);
    if (!v) return raiseError(in, kErrUnknownName);
    std::int32_t offset = 0;
    if (record.argc == 4 && !intArgument(in, record, 3, offset)) return false;

    // Resolving the arguments may have run statements: the block is looked up again.
    const BlockTable::Block* held = in.memoryBlocks.find(block.address());
    if (!held) return true;
    const Variable* chain = memberChain(v);
    const ByteSpan storage = v->typeCode == kTypeUser ? ByteSpan{} : valueStorage(*v.variable);
    const std::uint64_t size = v->typeCode == kTypeUser ? instanceSize(in, chain) : storage.size;
    const std::uint64_t end = static_cast<std::uint64_t>(number) * size;
    if (held->size < end || offset < 0) return raiseError(in, kErrIndexRange);
    const std::uint64_t start = end - size + static_cast<std::uint64_t>(offset);
    if (start > held->size || size > held->size - start) return raiseError(in, kErrIndexRange);
    if (size == 0) return true;

    std::uint8_t* at = held->bytes + start;
    if (v->typeCode == kTypeUser) {
        if (reading) {
            unpackInstance(in, at, chain);
            terminateChainTexts(chain);
        } else {
            packInstance(in, at, chain);
        }
    } else if (reading) {
        std::memcpy(storage.bytes, at, storage.size);
        terminateTexts(*v.variable);
    } else {
        std::memcpy(at, storage.bytes, storage.size);
    }
    return true;
}

// A resource name or type: a text, or a number whose low 16 bits are the resource's number.
bool resourceKeyArgument(Interpreter& in, StatementRecord& record, int index, image::ResourceKey& key) {
    ArgValue value;
    if (!getArgument(in, value, record, index, kWantAny)) return false;
    if (value.valueType == kTypeString) {
        try {
            key = image::ResourceKey::ofText(std::string(argumentText(value)));
        } catch (...) {
            return raiseError(in, kErrOutOfMemory);
        }
        return true;
    }
    // Every number but a CHAR.
    if (!isNumericType(value.valueType) || value.valueType == kTypeChar) return raiseError(in, kErrWrongType);
    key = image::ResourceKey::ofNumber(static_cast<std::uint16_t>(static_cast<std::uint32_t>(value.asInt)));
    return true;
}

}  // namespace

// MEMALLOC(block, count, size) -> count * size, or -1 when the variable holds no block afterwards
// A variable that holds a block has it resized (contents kept up to the smaller size, new bytes zero);
// otherwise it gets a new zero-filled block. When the size is negative or memory runs out the result is -1
// and the variable keeps what it held.
bool stmtMemAlloc(Interpreter& in, StatementRecord& record) {
    if (record.argc != 3) return raiseError(in, kErrWrongArgCount);
    BlockArgument block;
    std::int32_t count = 0;
    std::int32_t size = 0;
    if (!blockArgument(in, record, 0, block) || !intArgument(in, record, 1, count) ||
        !intArgument(in, record, 2, size)) {
        return false;
    }
    const std::int64_t bytes = static_cast<std::int64_t>(count) * size;
    std::uint8_t* held = nullptr;
    if (bytes >= 0) {
        const auto n = static_cast<std::size_t>(bytes);
        const std::uint64_t word = block.address();
        held = in.memoryBlocks.find(word) ? in.memoryBlocks.resize(word, n) : in.memoryBlocks.allocate(n);
    }
    if (!held) {
        setIntResult(in, record, -1);
        return true;
    }
    block.hold(held);
    setIntResult(in, record, static_cast<std::int32_t>(bytes));
    return true;
}

// MEMFREE block
// Frees the block the variable holds, if it holds one this run allocated, and leaves the variable without a
// block. Another argument count does nothing.
bool stmtMemFree(Interpreter& in, StatementRecord& record) {
    if (record.argc != 1) return true;
    BlockArgument block;
    if (!blockArgument(in, record, 0, block)) return false;
    in.memoryBlocks.release(block.address());
    block.hold(nullptr);
    return true;
}

// MEMGET block, record, variable [, offset]
bool stmtMemGet(Interpreter& in, StatementRecord& record) {
    return transferBlockRecord(in, record, true);
}

// MEMPUT block, record, variable [, offset]
bool stmtMemPut(Interpreter& in, StatementRecord& record) {
    return transferBlockRecord(in, record, false);
}

// LOADRESOURCE(name, type, target) -> 1 when loaded, 0 otherwise
// Reads a resource of the executable itself into a STRING (as much as fits), a MEMORY variable (a new block
// of the resource's size; a block the variable held before is freed) or an INT (the address of a copy that
// lives until the end of the run, read-only). An address fits an INT only on a 32-bit build; elsewhere the
// INT is left alone and the result is 0. Any other target gives 0.
bool stmtLoadResource(Interpreter& in, StatementRecord& record) {
    if (record.argc != 3) return raiseError(in, kErrWrongArgCount);
    image::ResourceKey name;
    image::ResourceKey type;
    if (!resourceKeyArgument(in, record, 0, name) || !resourceKeyArgument(in, record, 1, type)) return false;
    ArgValue target;
    if (!getArgument(in, target, record, 2, kWantAny)) return false;

    const std::optional<std::vector<std::uint8_t>> resource = platform::loadOwnResource(type, name);
    if (!resource) {
        setIntResult(in, record, 0);
        return true;
    }
    const std::vector<std::uint8_t>& bytes = *resource;
    const bool isTarget = target.variable && target.dataAddress;
    bool loaded = false;
    switch (target.valueType) {
        case kTypeString: {
            if (!isTarget || target.variable->typeCode != kTypeString) return raiseError(in, kErrBadArgument);
            const std::size_t capacity = target.place.width;
            const std::size_t n = capacity < 2 ? 0 : std::min(bytes.size(), capacity - 2);
            if (capacity > 0) {
                if (n > 0) std::memcpy(target.dataAddress, bytes.data(), n);
                target.dataAddress[n] = 0;
            }
            loaded = true;
            break;
        }
        case kTypeInt: {
            if (!isTarget) return raiseError(in, kErrBadArgument);
            if (kWordSize > sizeof(std::uint32_t)) break;
            const std::uint8_t* copy = in.memoryBlocks.pin(bytes.data(), bytes.size());
            if (!copy) break;
            storeValue<std::uint32_t>(target.dataAddress,
                                      static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(copy)));
            loaded = true;
            break;
        }
        case kTypeMemory: {
            if (!isTarget) return raiseError(in, kErrBadArgument);
            if (bytes.size() > BlockTable::kMaxBlockSize) break;
            std::uint8_t* block = in.memoryBlocks.allocate(bytes.size());
            if (!block) break;
            if (!bytes.empty()) std::memcpy(block, bytes.data(), bytes.size());
            const BlockArgument held{target.dataAddress};
            in.memoryBlocks.release(held.address());
            held.hold(block);
            loaded = true;
            break;
        }
        default:
            break;
    }
    setIntResult(in, record, loaded ? 1 : 0);
    return true;
}

}  // namespace basalt
