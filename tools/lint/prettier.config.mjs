// The layout of the page's JavaScript: two spaces, single quotes, lines of at
// most 100 characters, as the C++ has (.clang-format).
export default {
  printWidth: 100,
  singleQuote: true,
  trailingComma: 'all',
};
