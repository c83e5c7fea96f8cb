#include <cstdio>
int main() { std::puts("rankha-admin"); return 0; }
