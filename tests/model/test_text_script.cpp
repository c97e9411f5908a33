// The program's Russian texts are written in Cyrillic letters only: a Latin letter inside a Russian
// word (an "a" for an "а") looks right on the screen but is a different character, which searching,
// sorting and the code page 1251 conversion treat as another letter.

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// The words of a UTF-8 text that mix Cyrillic and Latin letters.
std::vector<std::string> MixedWords(const std::string& text) {
  std::vector<std::string> mixed;
  std::string word;
  bool cyrillic = false, latin = false;
  auto end = [&] {
    if (cyrillic && latin) mixed.push_back(word);
    word.clear();
    cyrillic = latin = false;
  };
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\\') { // an escape such as "\n" ends a word and starts none
      end();
      i += 2;
      continue;
    }
    if (c == '%') { // so does a conversion such as "%s" or "%lld"
      end();
      ++i;
      while (i < text.size() && std::strchr("0123456789.-+ #", text[i]) && text[i] != 0) ++i;
      while (i < text.size() && std::strchr("hlLqjzt", text[i]) && text[i] != 0) ++i;
      ++i;
      continue;
    }
    // Two-byte sequences 0xD0 0x80..0xD1 0xBF hold the Cyrillic letters А..я, Ё and ё.
    if ((c == 0xD0 || c == 0xD1) && i + 1 < text.size()) {
      cyrillic = true;
      word.append(text, i, 2);
      i += 2;
    } else if ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') {
      latin = true;
      word += char(c);
      ++i;
    } else {
      end();
      i += c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    }
  }
  end();
  return mixed;
}

TEST(TextScript, MixedWordsAreFound) {
  EXPECT_EQ(MixedWords("Площадь изображения ограниченa"), std::vector<std::string>{"ограниченa"});
  EXPECT_TRUE(MixedWords("Лат. DRUL, «zrk-cli» и 1)9П").empty());
  EXPECT_TRUE(MixedWords("слой %d\\nПапка %lldсек.").empty());
}

TEST(TextScript, NoWordOfTheProgramMixesLatinAndCyrillicLetters) {
  const fs::path root = ZRK_SOURCE_DIR;
  std::vector<fs::path> files{root / "data" / "Описание.txt"};
  for (const auto& entry : fs::recursive_directory_iterator(root / "src"))
    if (entry.path().extension() == ".cpp" || entry.path().extension() == ".h") files.push_back(entry.path());
  for (const fs::path& file : files) {
    std::ifstream in(file, std::ios::binary);
    ASSERT_TRUE(in) << file;
    std::ostringstream text;
    text << in.rdbuf();
    for (const std::string& word : MixedWords(text.str())) ADD_FAILURE() << file << ": " << word;
  }
}

} // namespace
