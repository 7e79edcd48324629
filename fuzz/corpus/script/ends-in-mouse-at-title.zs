snap t
mouse lbutton
