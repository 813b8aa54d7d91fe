#include <cstdio>
int main() { std::puts("[启动流程] Zelvoran"); return 0; }
