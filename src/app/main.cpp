#include <cstdio>

int main() {
    std::puts("lancafe: headless demo (the window comes later)");
    return 0;
}
