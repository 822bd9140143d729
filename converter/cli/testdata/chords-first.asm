;Tempo for this channel: 7
channel:
	dc.b	_c6,7
	dc.b	pause,3
	dc.b	_d6,7
	dc.b	pause,3
	dc.b	_e6,7
	dc.b	pause,3
	dc.b	_f6,7
	dc.b	pause,3
	dc.b	_g6,7
	dc.b	pause,3
	dc.b	_a6,7
	dc.b	pause,3
	dc.b	_b6,7
	dc.b	pause,3
	dc.b	_c7,7
	dc.b	pause,3
	dc.b	255
