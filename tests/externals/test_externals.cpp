// A small shared library that script tests call as external functions: structures filled in place, arrays,
// a pointer to a variable, and static data that lives as long as the library stays loaded.
#include <cstdio>
#include <cstring>

#pragma pack(push, 1)
struct Tight {
    char tag;
    int value;
};
#pragma pack(pop)

struct Natural {
    char tag;
    int value;
    unsigned short small;
    long long big;
    char* text;
};

extern "C" {

// Changes both members and reports the structure's size as this side sees it.
int basalt_tight(Tight* r) {
    r->tag = static_cast<char>(r->tag + 1);
    r->value *= 2;
    return static_cast<int>(sizeof(Tight));
}

// Sums what it was given (wrong offsets show as a wrong sum), then changes every member; the text member
// addresses the caller's 255-byte STRING, written in place.
int basalt_natural(Natural* r) {
    const int seen = r->tag + r->value + r->small + static_cast<int>(r->big);
    r->tag = 'Z';
    r->value += 100;
    r->small = 65535;
    r->big *= 3;
    char copy[255];
    std::snprintf(copy, sizeof copy, "%s", r->text);
    std::snprintf(r->text, 255, "changed %s", copy);
    return seen;
}

int basalt_count() {
    static int calls = 0;
    return ++calls;
}

int basalt_sum(const int* values, int count) {
    int total = 0;
    for (int i = 0; i < count; ++i)
        total += values[i];
    return total;
}

double basalt_scale(double* values, int count, double factor) {
    double total = 0;
    for (int i = 0; i < count; ++i) {
        values[i] *= factor;
        total += values[i];
    }
    return total;
}

void basalt_store(int* target, int value) {
    *target = value;
}

}  // extern "C"
