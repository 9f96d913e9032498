// The name indexes of the user globals and of each call's locals, checked against the chains themselves.
//
// A program of nested and recursive sub calls (with record declarations and NEW/DISPOSE between them) stops
// at checkpoints. At each one a seeded random mix of declarations and deletions changes the chains:
// declarations in the current chain and, inside a call, among the user globals; deletions of records
// declared earlier, wherever they are now (a global from inside a call, a local of an outer call), some of
// them while a statement still holds them. Then every index must hold exactly the named records of its
// chain and know its last record, and every name must be found where a walk of the chains finds it. The
// program runs several times on one Interpreter, so resets come between the runs.
#include "values/name_index.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/error_codes.h"
#include "core/interpreter.h"
#include "tools/basalt/translator.h"
#include "values/type_codes.h"
#include "values/variable_store.h"

namespace basalt {
namespace {

constexpr int kCheckpointSlot = 8;  // a slot without a statement: the test puts its checkpoint there

std::string upper(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return result;
}

// The reference lookup: the first record from `v` on whose whole name equals `name`, ignoring ASCII case.
Variable* walkFind(Variable* v, const std::string& name) {
    for (; v && !name.empty(); v = v->next) {
        if (upper(v->name) == upper(name)) return v;
    }
    return nullptr;
}

Variable* walkLast(Variable* v) {
    while (v->next)
        v = v->next;
    return v;
}

// Names a checkpoint declares and looks up: letter-case variants of one another, one-character names, a
// name longer than 30 characters and its stored form, and names the program itself declares (a parameter,
// a global pointer, a local record).
// clang-format off
const char* const kPool[] = {
    "a", "A", "ab", "AB", "aB", "z", "counter", "COUNTER", "x1", "X1", "x2",
    "abcdefghijklmnopqrstuvwxyz01234", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123",
    "depth", "TEXT", "p", "Made",
};
// clang-format on

class Checkpoints {
  public:
    explicit Checkpoints(unsigned seed) : random_(seed) {}

    void visit(Interpreter& in) {
        ++visits;
        const int steps = pick(6);
        for (int s = 0; s < steps; ++s)
            step(in);
        in.errorCode = 0;
        expectChainsAgree(in);
        expectLookupsAgree(in);
        in.errorCode = 0;
    }

    // After a reset only the embedded records are left, and every index is empty.
    void expectReset(Interpreter& in) const {
        EXPECT_EQ(in.globalNames.size(), 0u);
        EXPECT_EQ(in.globalNames.last(), nullptr);
        EXPECT_EQ(in.anonymousTail, &in.anonymous);
        EXPECT_EQ(in.variableTail, &in.DECIMAL_PREC);
        for (std::uint64_t serial : made_)
            EXPECT_EQ(in.liveVariable(serial), nullptr);
    }

    int visits = 0;
    int declared = 0;
    int refused = 0;
    int deleted = 0;

  private:
    int pick(int n) { return static_cast<int>(random_() % static_cast<unsigned>(n)); }

    std::string poolName() { return kPool[pick(static_cast<int>(std::size(kPool)))]; }

    void step(Interpreter& in) {
        const bool inCall = !in.scopeStack.empty();
        switch (pick(5)) {
            case 0:
            case 1:
                declare(in, nullptr, &in.SYSTEM_STDIN0);
                break;
            case 2:
                // A declaration among the user globals from inside a call, as an external DECLARE makes.
                if (inCall) {
                    auto* globals = static_cast<Variable*>(in.scopeStack.front());
                    declare(in, globals, globals);
                }
                break;
            case 3:
                deleteMade(in);
                break;
            default:
                deleteByName(in);
                break;
        }
    }

    // Declares a pool name; it must be refused exactly when a walk of that chain finds the name.
    void declare(Interpreter& in, Variable* head, Variable* walkFrom) {
        std::string name = poolName();
        Variable* const clash = walkFind(walkFrom, name.substr(0, kMaxNameLength));
        std::vector<char> text(name.begin(), name.end());
        text.push_back('\0');
        in.errorCode = 0;
        Variable* v = createVariable(in, text.data(), kTypeInt, 1, head);
        if (clash) {
            EXPECT_EQ(v, nullptr) << name;
            EXPECT_EQ(in.errorCode, kErrAlreadyDeclared) << name;
            ++refused;
            return;
        }
        ASSERT_NE(v, nullptr) << name << " error " << int(in.errorCode);
        EXPECT_EQ(walkLast(walkFrom), v) << name << " is appended at the end of its chain";
        if (!head) {
            EXPECT_EQ(in.variableTail, v) << name;
        }
        made_.push_back(v->serial);
        ++declared;
    }

    // Deletes a record a checkpoint declared, wherever it is now; sometimes while it is held.
    void deleteMade(Interpreter& in) {
        if (made_.empty()) return;
        Variable* v = in.liveVariable(made_[static_cast<std::size_t>(pick(static_cast<int>(made_.size())))]);
        if (!v) return;
        const bool held = pick(2) == 0;
        if (held) {
            ASSERT_TRUE(in.hold(v));  // released when the checkpoint statement ends
        }
        Variable* const previous = v->prev;
        EXPECT_EQ(deleteVariable(in, nullptr, v), previous);
        if (held) {
            EXPECT_TRUE(v->released);
            EXPECT_EQ(v->names, nullptr) << "a record deleted while held is in no index";
        }
        ++deleted;
    }

    // Deletes the record a pool name finds, as DELETE does, when a checkpoint declared it.
    void deleteByName(Interpreter& in) {
        std::string name = poolName();
        in.errorCode = 0;
        const Place found = resolveVariable(in, name.data(), nullptr, false);
        in.errorCode = 0;
        if (!found || !isMade(found->serial)) return;
        ASSERT_NE(deleteVariable(in, name.data(), nullptr), nullptr) << name;
        EXPECT_TRUE(found->released) << name << " is held by the checkpoint's own lookup";
        ++deleted;
    }

    bool isMade(std::uint64_t serial) const {
        for (std::uint64_t s : made_) {
            if (s == serial) return true;
        }
        return false;
    }

    // An indexed chain from its first record: every record points at the index, the index finds each named
    // one and nothing else, and knows the last.
    static void expectChainAgrees(Variable* first, const char* what) {
        NameIndex* const index = first->names;
        ASSERT_NE(index, nullptr) << what;
        std::set<std::string> names;
        Variable* last = first;
        for (Variable* v = first; v; v = v->next) {
            EXPECT_EQ(v->names, index) << what << ": " << v->name;
            if (v->name[0] != '\0') {
                EXPECT_TRUE(names.insert(upper(v->name)).second) << what << ": " << v->name << " twice";
                EXPECT_EQ(index->find(v->name), v) << what << ": " << v->name;
                EXPECT_EQ(index->find(upper(v->name)), v) << what << ": " << v->name;
            }
            last = v;
        }
        EXPECT_EQ(index->size(), names.size()) << what;
        EXPECT_EQ(index->last(), last) << what;
    }

    void expectChainsAgree(Interpreter& in) {
        const bool inCall = !in.scopeStack.empty();
        auto* globals = inCall ? static_cast<Variable*>(in.scopeStack.front()) : in.DECIMAL_PREC.next;
        ASSERT_NE(globals, nullptr);
        EXPECT_EQ(globals->names, &in.globalNames);
        expectChainAgrees(globals, "globals");
        if (inCall) expectChainAgrees(in.DECIMAL_PREC.next, "locals of the current call");
        // The chains of every record declared so far: those of outer calls too.
        for (std::uint64_t serial : made_) {
            Variable* v = in.liveVariable(serial);
            if (!v) continue;
            ASSERT_NE(v->names, nullptr) << v->name;
            Variable* first = v;
            while (first->prev && first->prev->names == v->names)
                first = first->prev;
            expectChainAgrees(first, v->name);
        }
        EXPECT_EQ(in.variableTail, walkLast(&in.DECIMAL_PREC));
        EXPECT_EQ(in.anonymousTail, walkLast(&in.anonymous));
    }

    // Every pool name is found where a walk finds it: the chain from SYSTEM_STDOUT0, then inside a call the
    // user globals.
    void expectLookupsAgree(Interpreter& in) {
        auto* globals = static_cast<Variable*>(in.scopeStack.front());
        for (const char* name : kPool) {
            for (const std::string& form : {std::string(name), upper(name)}) {
                Variable* expected = walkFind(&in.SYSTEM_STDOUT0, form);
                if (!expected && globals) expected = walkFind(globals, form);
                std::string text = form;
                in.errorCode = 0;
                EXPECT_EQ(resolveVariable(in, text.data(), nullptr, false).variable, expected) << form;
            }
        }
    }

    std::mt19937 random_;
    std::vector<std::uint64_t> made_;
};

Checkpoints* gCheckpoints = nullptr;

bool checkpoint(Interpreter& in, StatementRecord&) {
    gCheckpoints->visit(in);
    return true;
}

// The program, translated, with each "Checkpoint" line turned into the checkpoint's statement token.
std::string programImage() {
    const std::vector<std::string_view> lines = {
        "TYPE Inner",
        "    DEF value:INT",
        "END TYPE",
        "TYPE Outer",
        "    DEF count:INT",
        "    DEF inner:Inner",
        "END TYPE",
        "DECLARE Walk(depth:INT, text:STRING)",
        "DEF p, q:POINTER",
        "Checkpoint",
        "p = NEW(INT, 1)",
        "Walk(3, \"x\")",
        "Checkpoint",
        "DISPOSE p",
        "q = NEW(Outer, 2)",
        "Checkpoint",
        "Walk(2, \"y\")",
        "Checkpoint",
        "END",
        "SUB Walk(depth:INT, text:STRING)",
        "    DEF made:Outer",
        "    Checkpoint",
        "    DEF r:POINTER",
        "    r = NEW(DOUBLE, 3)",
        "    IF depth > 0 THEN Walk(depth - 1, text)",
        "    Checkpoint",
        "    DISPOSE r",
        "    IF depth > 1 THEN Walk(depth - 2, text)",
        "    Checkpoint",
        "END SUB",
    };
    std::string image = basalt_tool::translateProgram(lines).image;
    const std::string marker = "Checkpoint";
    const std::string token{static_cast<char>(0xFF), static_cast<char>(0xE0 + kCheckpointSlot / 16),
                            static_cast<char>(0xE0 + kCheckpointSlot % 16)};
    for (std::size_t at = image.find(marker); at != std::string::npos; at = image.find(marker, at))
        image.replace(at, marker.size(), token);
    return image;
}

TEST(NameIndex, AgreesWithTheChainsThroughDeclarationsDeletionsCallsAndResets) {
    CommandTable table = commandTable();
    table.handlers[kCheckpointSlot] = checkpoint;
    const std::string image = programImage();
    Interpreter in(table);
    for (unsigned seed = 1; seed <= 12; ++seed) {
        Checkpoints checks(seed);
        gCheckpoints = &checks;
        std::string text = image;  // the line table is built in place
        in.programText = text.data();
        ASSERT_TRUE(in.initialise()) << "seed " << seed;
        EXPECT_TRUE(in.run()) << "seed " << seed << " error " << int(in.errorCode);
        EXPECT_GT(checks.visits, 20) << "seed " << seed;
        in.reset();
        checks.expectReset(in);
        in.programText = nullptr;
        gCheckpoints = nullptr;
        if (::testing::Test::HasFatalFailure()) return;
        // Enough happened for the comparison to mean something.
        EXPECT_GT(checks.declared, 5) << "seed " << seed;
        EXPECT_GT(checks.refused, 0) << "seed " << seed;
        EXPECT_GT(checks.deleted, 2) << "seed " << seed;
    }
}

}  // namespace
}  // namespace basalt
