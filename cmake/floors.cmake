# The program's floors, from the bottom up: a folder under src/, its rank and
# the floors its library links. A file includes only from floors of a lower
# rank, or from a floor of its own rank that its floor links (chart reads the
# options in force from config). The native build (one static library a
# floor), the web build and the layout test (tests/layout) all read this list;
# it is the one place a floor is named.
#
# The hosts stand on the machine alone and are linked only by the mains and
# the tests. The paper floor is zenthora-chart's alone; app holds the mains.
#         folder          rank  links
zen_floor(machine         1)
zen_floor(hosts/sdl       2     machine)
zen_floor(hosts/web       2     machine)
zen_floor(hosts/headless  2     machine)
zen_floor(gfx             3     machine)
zen_floor(textkit         3     machine)
zen_floor(runtime         4     gfx textkit)
zen_floor(config          5     runtime)
zen_floor(chart           5     config)
zen_floor(entry           5     runtime)
zen_floor(quizzes         6     chart entry config)
zen_floor(shell           7     quizzes)
zen_floor(paper           8     quizzes)
zen_floor(app             9     machine)
