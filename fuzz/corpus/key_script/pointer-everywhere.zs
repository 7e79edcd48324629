click 320 240
snap t
point 355 200
click 355 248
click 0 0
key 5
click 355 184
rclick 300 104
tap 355 200
click 400 72
snap c
key Esc
key 3
tap 535 72
click 320 452
rclick 719 479
key Esc
snap s
tap 10 10
key 6
