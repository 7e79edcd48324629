key Esc
key 1
mouse right
