// ESLint for the page's JavaScript (make lint): the page's scripts in the
// browser, its service worker, the static server in Node, and the web host's
// library that emcc links into zenthora.js. The checks are ESLint's
// recommended ones; layout is Prettier's (prettier.config.mjs).
import js from '@eslint/js';
import globals from 'globals';

export default [
  js.configs.recommended,
  {
    files: ['web/page.js', 'web/progress.js'],
    languageOptions: {
      sourceType: 'script',
      globals: { ...globals.browser, createZenthora: 'readonly' },
    },
  },
  {
    files: ['web/sw.js'],
    languageOptions: { sourceType: 'script', globals: globals.serviceworker },
  },
  {
    files: ['web/*.mjs'],
    languageOptions: { sourceType: 'module', globals: globals.node },
  },
  {
    // An emscripten library: mergeInto, LibraryManager, Module, the heap
    // views and the helpers emcc provides are the link's own.
    files: ['src/hosts/web/*.js'],
    languageOptions: {
      sourceType: 'script',
      globals: {
        ...globals.browser,
        mergeInto: 'readonly',
        LibraryManager: 'readonly',
        Module: 'readonly',
        Asyncify: 'readonly',
        HEAPU8: 'readonly',
        HEAP8: 'readonly',
        HEAP16: 'readonly',
        HEAP32: 'readonly',
        HEAPU32: 'readonly',
        UTF8ToString: 'readonly',
        stringToUTF8: 'readonly',
        lengthBytesUTF8: 'readonly',
        ZenWeb: 'writable',
        FS: 'readonly',
        callUserCallback: 'readonly',
        _free: 'readonly',
        _malloc: 'readonly',
        allocateUTF8: 'readonly',
        // The program's exports the library calls (EXPORTED_FUNCTIONS).
        _zen_web_input_action: 'readonly',
        _zen_web_key: 'readonly',
        _zen_web_paste: 'readonly',
        _zen_web_pointer: 'readonly',
        _zen_web_typed: 'readonly',
      },
    },
  },
  {
    rules: {
      'no-unused-vars': ['error', { args: 'none', caughtErrors: 'none' }],
    },
  },
];
