# The configuration menu and back: the main menu returns with item 1
# highlighted; Escape then Enter ends the program.
key Enter
key Down Down Down Down Enter
snap configuration
key Esc Enter
snap after-configuration
key Esc Enter
