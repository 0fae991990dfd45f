// The application manifest as the program carries it (this test program links the same
// resource script, so resource 1 of type RT_MANIFEST is the program's): the rights it asks
// for, the systems it declares, the common controls it binds and its DPI awareness.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace {

std::string ProgramManifest() {
  HMODULE self = ::GetModuleHandleW(nullptr);
  HRSRC found = ::FindResourceW(self, MAKEINTRESOURCEW(1), RT_MANIFEST);
  if (found == nullptr) return {};
  HGLOBAL loaded = ::LoadResource(self, found);
  const auto* text = static_cast<const char*>(loaded ? ::LockResource(loaded) : nullptr);
  return text ? std::string(text, ::SizeofResource(self, found)) : std::string();
}

// The start tag of the first element `name` (from '<' to '>'), empty when there is none.
// Comments never hold a '<' followed by an element's name, so they are not mistaken
// for one.
std::string StartTag(const std::string& xml, const std::string& name, size_t from = 0) {
  for (size_t at = xml.find('<' + name, from); at != std::string::npos; at = xml.find('<' + name, at + 1)) {
    const char next = at + 1 + name.size() < xml.size() ? xml[at + 1 + name.size()] : '\0';
    if (next != ' ' && next != '>' && next != '/' && next != '\n') continue;
    const size_t end = xml.find('>', at);
    return end == std::string::npos ? std::string() : xml.substr(at, end - at + 1);
  }
  return {};
}

// The text between the start and end tags of the first element `name`.
std::string ElementText(const std::string& xml, const std::string& name) {
  const std::string tag = StartTag(xml, name);
  if (tag.empty()) return "(no element " + name + ")";
  const size_t start = xml.find(tag) + tag.size();
  const size_t end = xml.find("</" + name + ">", start);
  return end == std::string::npos ? "(no end of " + name + ")" : xml.substr(start, end - start);
}

// The part of the manifest from the start tag of `name` to its end tag.
std::string Element(const std::string& xml, const std::string& name) {
  const std::string tag = StartTag(xml, name);
  if (tag.empty()) return {};
  const size_t start = xml.find(tag);
  const size_t end = xml.find("</" + name + ">", start);
  return end == std::string::npos ? std::string() : xml.substr(start, end - start);
}

bool HasAttribute(const std::string& tag, const std::string& attribute) {
  return tag.find(' ' + attribute) != std::string::npos || tag.find('\n' + attribute) != std::string::npos;
}

TEST(ProgramManifest, RunsAsInvokerWithoutVirtualisation) {
  const std::string manifest = ProgramManifest();
  ASSERT_FALSE(manifest.empty()) << "no RT_MANIFEST resource 1";
  const std::string trust = Element(manifest, "trustInfo");
  ASSERT_FALSE(trust.empty());
  EXPECT_TRUE(HasAttribute(StartTag(trust, "trustInfo"), "xmlns=\"urn:schemas-microsoft-com:asm.v3\""));
  const std::string level = StartTag(trust, "requestedExecutionLevel");
  EXPECT_TRUE(HasAttribute(level, "level=\"asInvoker\"")) << level;
  EXPECT_TRUE(HasAttribute(level, "uiAccess=\"false\"")) << level;
}

TEST(ProgramManifest, DeclaresWindows7To11) {
  const std::string compatibility = Element(ProgramManifest(), "compatibility");
  ASSERT_FALSE(compatibility.empty());
  EXPECT_TRUE(HasAttribute(StartTag(compatibility, "compatibility"),
                           "xmlns=\"urn:schemas-microsoft-com:compatibility.v1\""));
  const struct {
    const char* system;
    const char* id;
  } kSystems[] = {
      {"Windows 7", "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}"},
      {"Windows 8", "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}"},
      {"Windows 8.1", "{1f676c76-80e1-4239-95bb-83d0f6d0da78}"},
      {"Windows 10 and 11", "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"},
  };
  for (const auto& s : kSystems)
    EXPECT_NE(std::string::npos, compatibility.find("<supportedOS Id=\"" + std::string(s.id) + "\"/>")) << s.system;
}

TEST(ProgramManifest, BindsTheCommonControls6OfTheProgramsProcessor) {
  const std::string identity = StartTag(Element(ProgramManifest(), "dependentAssembly"), "assemblyIdentity");
  EXPECT_TRUE(HasAttribute(identity, "name=\"Microsoft.Windows.Common-Controls\"")) << identity;
  EXPECT_TRUE(HasAttribute(identity, "version=\"6.0.0.0\"")) << identity;
  EXPECT_TRUE(HasAttribute(identity, "publicKeyToken=\"6595b64144ccf1df\"")) << identity;
  // A 64-bit process whose manifest names x86 fails side-by-side activation.
  const std::string processor = sizeof(void*) == 8 ? "amd64" : "x86";
  EXPECT_TRUE(HasAttribute(identity, "processorArchitecture=\"" + processor + "\"")) << identity;
}

TEST(ProgramManifest, IsPerMonitorV2AwareElseSystemAware) {
  const std::string manifest = ProgramManifest();
  EXPECT_EQ("true", ElementText(manifest, "dpiAware")) << "\"true/pm\" is per-monitor version 1";
  EXPECT_EQ("PerMonitorV2, system", ElementText(manifest, "dpiAwareness"));
}

}  // namespace
