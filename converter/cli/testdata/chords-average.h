//Tempo for this channel: 7
unsigned char channel[] = {
	_e6,7,pause,3,_fd6,7,pause,3,_gd6,7,pause,3,_a6,7,pause,3,_b6,7,pause,3,
	_cd7,7,pause,3,_dd7,7,pause,3,_e7,7,pause,3,
	255};
