# The two commands of the README, installing, the package, the page, and the data.
#   make run       installs what is missing, builds, starts zenthora in play/
#   make test      installs what is missing, builds everything, runs every test,
#                  then again on the sanitizer build
#   make lint      checks the layout of the C++ and the page's JavaScript (make format mends it)
#   make fuzz      runs the fuzz targets (FUZZ_SECONDS each); make monkey SEEDS=… KEYS=…
#   make install   builds and installs under PREFIX (default /usr/local), DESTDIR honoured
#   make uninstall removes what the last make install put there, folders it made included
#   make deb       builds the Debian package zenthora_VERSION_ARCH.deb in the build folder
#   make web       builds the web page into build-web/site/; make web-serve serves it
#   make data      makes data/ from the pinned sky catalogue (needs the network)
#   make           prints this list
BUILD ?= build
WEB_BUILD ?= build-web
WEB_PORT ?= 8000
# emcc runs under the first Node.js on PATH, which may not be Debian's; it
# finds Debian's acorn module in Debian's module folder.
WEB_ENV = NODE_PATH="$${NODE_PATH:+$$NODE_PATH:}/usr/share/nodejs"
WEB_NODE_MODULES = tests/web/node_modules/.package-lock.json
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo
PREFIX ?= /usr/local
DESTDIR ?=
DEB_DIR ?= $(BUILD)

.PHONY: help run test lint format install uninstall deb data setup setup-test setup-deb configure \
	build bench bench87 \
	setup-web web web-serve bench-web bench-learning

help:
	@echo "Zenthora: the targets of this Makefile"
	@echo "  make run        build the tutor and start it in play/ (ARGS=q passes a parameter)"
	@echo "  make test       build everything and run every test, then again on the sanitizer build"
	@echo "  make lint       clang-format, ESLint and Prettier check the tree; make format mends it"
	@echo "  make fuzz       run each fuzz target FUZZ_SECONDS=$(FUZZ_SECONDS) on FUZZ_JOBS=$(FUZZ_JOBS)"
	@echo "  make monkey     the monkey on SEEDS=$(SEEDS) with KEYS=$(KEYS) keys a run"
	@echo "  make install    build and install under PREFIX=$(PREFIX) (DESTDIR=... for a staging root)"
	@echo "  make uninstall  remove what the last make install put there, and the folders it made"
	@echo "  make deb        build the Debian package in DEB_DIR=$(DEB_DIR)"
	@echo "  make build      configure and build everything in BUILD=$(BUILD)"
	@echo "  make web        build the web page into $(WEB_BUILD)/site/"
	@echo "  make web-serve  build the web page and serve it on port $(WEB_PORT)"
	@echo "  make bench      build and run the benchmarks (figures only, never tests)"
	@echo "  make bench87    the full-chart benchmark of both builds side by side"
	@echo "  make bench-web  the web page's benchmark"
	@echo "  make bench-learning  simulated learners taught by the plain quiz, practice and a reference"
	@echo "  make data       make data/ afresh from the pinned sky catalogue (needs the network)"

setup:
	@./scripts/setup-debian.sh

setup-test:
	@./scripts/setup-debian.sh test

setup-deb:
	@./scripts/setup-debian.sh deb

configure: setup
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS) $(TEST_FLAGS)

build: configure
	cmake --build $(BUILD) -j$(JOBS)

# The play folder keeps its CONFIG.DAT from run to run: only files missing
# there are copied from data/.
run: configure
	cmake --build $(BUILD) --target zenthora -j$(JOBS)
	@mkdir -p play
	@for f in data/*; do \
	    [ -e "$$f" ] || continue; \
	    [ -e "play/$${f#data/}" ] || cp -p "$$f" play/; \
	done
	cd play && ../$(BUILD)/zenthora $(ARGS)

# The tests are built whenever GoogleTest is there; make test asks for them,
# and for the page's test in the browser, on the site make web builds. After
# them the same tests run again on the sanitizer build.
test: TEST_FLAGS = -DZEN_TESTS=ON -DZEN_WEB_SITE=$(CURDIR)/$(WEB_BUILD)/site
test: setup-test web $(WEB_NODE_MODULES) build
	$(MAKE) --no-print-directory lint
	ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS)
	$(MAKE) --no-print-directory sanitized-test

# The sanitizer build, in a folder of its own: the same sources and tests built
# by clang with AddressSanitizer (and its leak check) and UndefinedBehavior-
# Sanitizer, every report fatal, zenthora87 left out. Its test run holds the
# unit tests, the end-to-end tests of the programs, the replay of the fuzz
# corpus and the monkey's fixed seeds.
SAN_BUILD ?= build-san
SAN_FLAGS = -O1 -g -fno-omit-frame-pointer -fsanitize=address,undefined -fno-sanitize-recover=all
SAN_ENV = ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:check_initialization_order=1 \
          LSAN_OPTIONS=suppressions=$(CURDIR)/fuzz/lsan.supp:print_suppressions=0 \
          UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

.PHONY: sanitized-build sanitized-test fuzz monkey

sanitized-build: setup-test
	cmake -S . -B $(SAN_BUILD) -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	    -DCMAKE_BUILD_TYPE=Sanitize "-DCMAKE_C_FLAGS=$(SAN_FLAGS)" "-DCMAKE_CXX_FLAGS=$(SAN_FLAGS)" \
	    -DZEN_TESTS=ON -DZEN_BUILD87=OFF
	cmake --build $(SAN_BUILD) -j$(JOBS)

sanitized-test: sanitized-build
	$(SAN_ENV) ctest --test-dir $(SAN_BUILD) --output-on-failure -j$(JOBS)

# make fuzz: each fuzz target under libFuzzer for FUZZ_SECONDS on FUZZ_JOBS
# processes, one target after another (FUZZ_TARGETS to choose some), printing
# the executions and findings of each; the inputs it finds interesting go to
# $(FUZZ_BUILD)/corpus, its findings to $(FUZZ_BUILD)/findings.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_JOBS ?= $(JOBS)
FUZZ_TARGETS ?= title stars messier starname lines bounds const lists config key_script progress
FUZZ_FLAGS = -O1 -g -fno-omit-frame-pointer -fsanitize=fuzzer-no-link,address,undefined \
             -fno-sanitize-recover=all -fsanitize-coverage-ignorelist=$(CURDIR)/fuzz/coverage-ignore.txt

fuzz: setup-test
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	    -DCMAKE_BUILD_TYPE=Fuzz "-DCMAKE_C_FLAGS=$(FUZZ_FLAGS)" "-DCMAKE_CXX_FLAGS=$(FUZZ_FLAGS)" \
	    -DZEN_TESTS=OFF -DZEN_FUZZ=ON -DZEN_BUILD87=OFF
	cmake --build $(FUZZ_BUILD) --target fuzz_all -j$(JOBS)
	$(SAN_ENV) fuzz/run-fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_JOBS) $(FUZZ_TARGETS)

# make monkey: the monkey on SEEDS (a range A-B or a list A,B,C) with KEYS
# keys a run, on the sanitizer build; failed runs' scripts go to
# monkey-failures/.
SEEDS ?= 1-100
KEYS ?= 10000

monkey: sanitized-build
	$(SAN_ENV) $(SAN_BUILD)/fuzz/zenthora-monkey --seeds $(SEEDS) --keys $(KEYS)

# Whatever was built before (make run builds the tutor alone), the install
# first builds every part it takes.
install: configure
	cmake --build $(BUILD) --target zen_install_parts -j$(JOBS)
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

# Removes the files of the last make install from this build folder (its
# manifest names them; the DESTDIR it was given is kept beside it) and the
# folders that install made.
uninstall:
	cmake -DMANIFEST="$(abspath $(BUILD))/install_manifest.txt" \
	      -DFOLDERS="$(abspath $(BUILD))/install_folders.txt" \
	      -DDESTDIR_FILE="$(abspath $(BUILD))/install_destdir.txt" -P cmake/uninstall.cmake

deb: setup-deb configure
	cmake --build $(BUILD) --target zen_install_parts -j$(JOBS)
	cd $(BUILD) && cpack -G DEB -B "$(abspath $(DEB_DIR))"

bench: build
	cmake --build $(BUILD) --target bench -j$(JOBS)

# Simulated learners, each session asked by zenthora-script (minutes; not in
# make bench or make test). BENCH_JOBS learners run at once.
bench-learning: build
	cmake --build $(BUILD) --target bench_learning -j$(JOBS)
	$(BUILD)/bench/bench_learning

bench87: build
	cmake --build $(BUILD) --target bench87 -j$(JOBS)

data:
	@./scripts/setup-debian.sh data
	tools/catalogue/make-data.sh

setup-web:
	@./scripts/setup-debian.sh web

# The page: emcc through CMake's emscripten branch. emcmake would have CMake
# run programs under Node.js with an option that newer Node.js refuses.
# The page's icons are drawn by the native build's zenthora-icon.
web: setup-web configure
	cmake --build $(BUILD) --target zenthora-icon -j$(JOBS)
	$(WEB_ENV) emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release \
	    -DCMAKE_CROSSCOMPILING_EMULATOR=$$(command -v node) \
	    -DZEN_ICON_TOOL=$(abspath $(BUILD))/tools/icon/zenthora-icon
	$(WEB_ENV) cmake --build $(WEB_BUILD) -j$(JOBS)

web-serve: web
	node web/serve.mjs $(WEB_BUILD)/site $(WEB_PORT)

# The browser test's pinned puppeteer-core, which downloads no browser.
$(WEB_NODE_MODULES): tests/web/package.json tests/web/package-lock.json
	cd tests/web && npm ci --ignore-scripts --no-audit --no-fund

# clang-format on the C++, ESLint and Prettier on the page's JavaScript, the
# last two pinned in tools/lint's lockfile; make format rewrites in place.
LINT_NODE_MODULES = tools/lint/node_modules/.package-lock.json
$(LINT_NODE_MODULES): tools/lint/package.json tools/lint/package-lock.json
	cd tools/lint && npm ci --ignore-scripts --no-audit --no-fund

lint: setup-test $(LINT_NODE_MODULES)
	tools/lint/lint.sh

format: setup-test $(LINT_NODE_MODULES)
	tools/lint/lint.sh --fix

# Lighthouse, pinned for the benchmark alone (make test never installs it).
BENCH_WEB_NODE_MODULES = bench/web/node_modules/.package-lock.json
$(BENCH_WEB_NODE_MODULES): bench/web/package.json bench/web/package-lock.json
	cd bench/web && npm ci --ignore-scripts --no-audit --no-fund

bench-web: web $(WEB_NODE_MODULES) $(BENCH_WEB_NODE_MODULES)
	node bench/web_page.mjs --site $(WEB_BUILD)/site
	node bench/web_phone.mjs --site $(WEB_BUILD)/site
	node bench/web/lighthouse.mjs --site $(WEB_BUILD)/site
