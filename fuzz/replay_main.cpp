// A main() for any fuzz target, so that its inputs can be replayed without libFuzzer or
// sanitizers (scripts/fuzz_worst.sh times each corpus unit this way):
//   replay FILE...   runs the target three times on each file and prints the fastest
//                    as "<seconds> FILE": on a shared machine the least is the steadiest
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    std::ifstream in(argv[i], std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "replay: cannot read %s\n", argv[i]);
      return 1;
    }
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    double fastest = 0;
    for (int round = 0; round < 3; ++round) {
      const auto start = std::chrono::steady_clock::now();
      LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
      const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
      if (round == 0 || took.count() < fastest) fastest = took.count();
    }
    std::printf("%.6f %s\n", fastest, argv[i]);
  }
  return 0;
}
