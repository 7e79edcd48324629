# The two commands of the README, and the data.
#   make run    installs what is missing, builds, starts zenthora in play/
#   make test   installs what is missing, builds everything, runs every test
#   make data   makes data/ from the pinned sky catalogue (needs the network)
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: run test data setup setup-test configure build bench bench87

setup:
	@./scripts/setup-debian.sh

setup-test:
	@./scripts/setup-debian.sh test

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

# The tests are built whenever GoogleTest is there; make test asks for them.
test: TEST_FLAGS = -DZEN_TESTS=ON
test: setup-test build
	ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS)

bench: build
	cmake --build $(BUILD) --target bench -j$(JOBS)

bench87: build
	cmake --build $(BUILD) --target bench87 -j$(JOBS)

data:
	@./scripts/setup-debian.sh data
	tools/catalogue/make-data.sh
