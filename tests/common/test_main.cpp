// Entry point of the Windows test programs, which are linked with -municode.
#include <windows.h>

#include <cstdio>

#include <gtest/gtest.h>

int wmain(int argc, wchar_t** argv) {
  testing::InitGoogleTest(&argc, argv);
  const int status = RUN_ALL_TESTS();
  // The results are out; the process ends here rather than through the C runtime's exit.
  // Under Wine a test program at times never finished that exit after every test had
  // passed (seen in both builds, more often under emulation), and CTest then timed out a
  // passing run. Ending the process does not wait on the library detaching or static
  // destruction, which the tests do not check.
  std::fflush(stdout);
  std::fflush(stderr);
  ::TerminateProcess(::GetCurrentProcess(), UINT(status));
  return status;
}
