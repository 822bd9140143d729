/* Gives each note from _c0 to _b10 a number, so that player source can write names in place of
   codes. The lines are assembler source, not C++: each has the "NAME equ VALUE" form that
   ParseStatement takes without a colon. Sharps need a letter because "#" cannot be part of an
   identifier there. Names keep their case when parsed, while "equ" may be written in either. As a
   worked case, _cd4 is 12 * 4 + 2 = 50, and the codes run without a gap from 1 to 132. */
; Note codes of the Tonkari player data.
; pause is 0; a note is 12 * octave + semitone, the semitone numbered
; from 1 (_c) to 12 (_b), a trailing d marking a sharp. 255 ends a channel.

pause	equ	0

_c0	equ	1
_cd0	equ	2
_d0	equ	3
_dd0	equ	4
_e0	equ	5
_f0	equ	6
_fd0	equ	7
_g0	equ	8
_gd0	equ	9
_a0	equ	10
_ad0	equ	11
_b0	equ	12

_c1	equ	13
_cd1	equ	14
_d1	equ	15
_dd1	equ	16
_e1	equ	17
_f1	equ	18
_fd1	equ	19
_g1	equ	20
_gd1	equ	21
_a1	equ	22
_ad1	equ	23
_b1	equ	24

_c2	equ	25
_cd2	equ	26
_d2	equ	27
_dd2	equ	28
_e2	equ	29
_f2	equ	30
_fd2	equ	31
_g2	equ	32
_gd2	equ	33
_a2	equ	34
_ad2	equ	35
_b2	equ	36

_c3	equ	37
_cd3	equ	38
_d3	equ	39
_dd3	equ	40
_e3	equ	41
_f3	equ	42
_fd3	equ	43
_g3	equ	44
_gd3	equ	45
_a3	equ	46
_ad3	equ	47
_b3	equ	48

_c4	equ	49
_cd4	equ	50
_d4	equ	51
_dd4	equ	52
_e4	equ	53
_f4	equ	54
_fd4	equ	55
_g4	equ	56
_gd4	equ	57
_a4	equ	58
_ad4	equ	59
_b4	equ	60

_c5	equ	61
_cd5	equ	62
_d5	equ	63
_dd5	equ	64
_e5	equ	65
_f5	equ	66
_fd5	equ	67
_g5	equ	68
_gd5	equ	69
_a5	equ	70
_ad5	equ	71
_b5	equ	72

_c6	equ	73
_cd6	equ	74
_d6	equ	75
_dd6	equ	76
_e6	equ	77
_f6	equ	78
_fd6	equ	79
_g6	equ	80
_gd6	equ	81
_a6	equ	82
_ad6	equ	83
_b6	equ	84

_c7	equ	85
_cd7	equ	86
_d7	equ	87
_dd7	equ	88
_e7	equ	89
_f7	equ	90
_fd7	equ	91
_g7	equ	92
_gd7	equ	93
_a7	equ	94
_ad7	equ	95
_b7	equ	96

_c8	equ	97
_cd8	equ	98
_d8	equ	99
_dd8	equ	100
_e8	equ	101
_f8	equ	102
_fd8	equ	103
_g8	equ	104
_gd8	equ	105
_a8	equ	106
_ad8	equ	107
_b8	equ	108

_c9	equ	109
_cd9	equ	110
_d9	equ	111
_dd9	equ	112
_e9	equ	113
_f9	equ	114
_fd9	equ	115
_g9	equ	116
_gd9	equ	117
_a9	equ	118
_ad9	equ	119
_b9	equ	120

_c10	equ	121
_cd10	equ	122
_d10	equ	123
_dd10	equ	124
_e10	equ	125
_f10	equ	126
_fd10	equ	127
_g10	equ	128
_gd10	equ	129
_a10	equ	130
_ad10	equ	131
_b10	equ	132
