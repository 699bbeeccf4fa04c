#include "shell/fixed_texts.h"

namespace shell {

bool TableTexts::seek(std::string_view key) {
  xbase::Table* t = db_.alias("TEXTO");
  return t && t->seek(key).ok() && t->found();
}

bool TableTexts::skip() {
  xbase::Table* t = db_.alias("TEXTO");
  return t && t->skip(1).ok() && !t->eof();
}

std::string TableTexts::line() const {
  xbase::Table* t = db_.alias("TEXTO");
  return t ? t->get("TEXTO").text() : std::string();
}

}  // namespace shell
