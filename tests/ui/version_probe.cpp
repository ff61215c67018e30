// A program built with its own version resource (version 2.1.0.12, no trademarks line),
// read back by the version tests.
int main() { return 0; }
