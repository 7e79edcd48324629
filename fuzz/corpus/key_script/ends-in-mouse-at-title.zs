mouse lbutton
