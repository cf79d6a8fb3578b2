#include <cstdio>

int main() {
    std::puts("harvestday");
    return 0;
}
