// A definition text handed out in lines ending at CR (and an LF right after it), as the
// skin container does; no images, unless a target's source makes them (DecodeImage), which
// are then kept as the container keeps its own.
#pragma once

#include <memory>
#include <string>

#include "caching_source.h"
#include "skin_image.h"

class TextSource : public CachingSkinSource {
 public:
  explicit TextSource(std::u16string text) : text_(std::move(text)) {}

  bool ReadLine(std::u16string& line) override {
    const size_t end = text_.find(u'\r', pos_);
    if (end == std::u16string::npos) return false;
    line.assign(text_, pos_, end - pos_);
    pos_ = end + 1;
    if (pos_ < text_.size() && text_[pos_] == u'\n') ++pos_;
    return true;
  }

 protected:
  std::shared_ptr<CSkinImage> DecodeImage(std::u16string_view) override { return nullptr; }

 private:
  std::u16string text_;
  size_t pos_ = 0;
};
