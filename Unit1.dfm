object Form1: TForm1
  Left = 272
  Top = 109
  Width = 599
  Height = 410
  Caption = 'ZORVEL Version 29 may 2015'
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  OldCreateOrder = True
  OnCreate = Edit1Change
  PixelsPerInch = 96
  TextHeight = 13
  object Label1: TLabel
    Left = 8
    Top = 24
    Width = 57
    Height = 13
    Caption = 'Phone num:'
  end
  object Label2: TLabel
    Left = 8
    Top = 144
    Width = 71
    Height = 13
    Caption = 'DS1990 mode:'
  end
  object Label3: TLabel
    Left = 8
    Top = 168
    Width = 61
    Height = 13
    Caption = 'Wg26 mode:'
  end
  object Label4: TLabel
    Left = 8
    Top = 192
    Width = 61
    Height = 13
    Caption = 'Wg34 mode:'
  end
  object Label5: TLabel
    Left = 8
    Top = 216
    Width = 61
    Height = 13
    Caption = 'Wg37 mode:'
  end
  object Label6: TLabel
    Left = 8
    Top = 240
    Width = 61
    Height = 13
    Caption = 'Wg40 mode:'
  end
  object Label7: TLabel
    Left = 8
    Top = 264
    Width = 61
    Height = 13
    Caption = 'Wg42 mode:'
  end
  object Label8: TLabel
    Left = 120
    Top = 120
    Width = 22
    Height = 13
    Caption = 'HEX'
  end
  object Label9: TLabel
    Left = 312
    Top = 120
    Width = 22
    Height = 13
    Caption = 'DEC'
  end
  object Label10: TLabel
    Left = 104
    Top = 144
    Width = 15
    Height = 13
    Caption = '-----'
  end
  object Label11: TLabel
    Left = 104
    Top = 168
    Width = 15
    Height = 13
    Caption = '-----'
  end
  object Label12: TLabel
    Left = 104
    Top = 192
    Width = 15
    Height = 13
    Caption = '-----'
  end
  object Label13: TLabel
    Left = 104
    Top = 216
    Width = 15
    Height = 13
    Caption = '-----'
  end
  object Label14: TLabel
    Left = 104
    Top = 240
    Width = 15
    Height = 13
    Caption = '-----'
  end
  object Label15: TLabel
    Left = 104
    Top = 264
    Width = 15
    Height = 13
    Caption = '-----'
  end
  object Label20: TLabel
    Left = 304
    Top = 144
    Width = 15
    Height = 13
    Caption = '-----'
  end
  object Label21: TLabel
    Left = 304
    Top = 168
    Width = 15
    Height = 13
    Caption = '-----'
  end
  object Label22: TLabel
    Left = 304
    Top = 192
    Width = 15
    Height = 13
    Caption = '-----'
  end
  object Label23: TLabel
    Left = 304
    Top = 216
    Width = 15
    Height = 13
    Caption = '-----'
  end
  object Label24: TLabel
    Left = 304
    Top = 240
    Width = 15
    Height = 13
    Caption = '-----'
  end
  object Label25: TLabel
    Left = 304
    Top = 264
    Width = 15
    Height = 13
    Caption = '-----'
  end
  object Label16: TLabel
    Left = 104
    Top = 288
    Width = 15
    Height = 13
    Caption = '-----'
  end
  object Label17: TLabel
    Left = 104
    Top = 312
    Width = 15
    Height = 13
    Caption = '-----'
  end
  object Label18: TLabel
    Left = 104
    Top = 336
    Width = 15
    Height = 13
    Caption = '-----'
  end
  object Label19: TLabel
    Left = 104
    Top = 360
    Width = 15
    Height = 13
    Caption = '-----'
  end
  object Label26: TLabel
    Left = 304
    Top = 288
    Width = 15
    Height = 13
    Caption = '-----'
  end
  object Label27: TLabel
    Left = 304
    Top = 312
    Width = 15
    Height = 13
    Caption = '-----'
  end
  object Label28: TLabel
    Left = 304
    Top = 336
    Width = 15
    Height = 13
    Caption = '-----'
  end
  object Label29: TLabel
    Left = 304
    Top = 360
    Width = 15
    Height = 13
    Caption = '-----'
  end
  object Label30: TLabel
    Left = 376
    Top = 24
    Width = 3
    Height = 13
    Caption = ''
  end
  object Label31: TLabel
    Left = 368
    Top = 8
    Width = 185
    Height = 13
    Caption = #1059#1090#1080#1083#1080#1090#1072' '#1076#1083#1103' ZORVEL zorvel.example'
  end
  object Edit1: TEdit
    Left = 96
    Top = 16
    Width = 233
    Height = 21
    TabOrder = 0
    Text = '+71234567890'
    OnChange = Edit1Change
  end
  object CheckBox1: TCheckBox
    Left = 96
    Top = 48
    Width = 97
    Height = 17
    Caption = 'Jumper 4 set'
    TabOrder = 1
    OnClick = Edit1Change
  end
  object CheckBox2: TCheckBox
    Left = 96
    Top = 72
    Width = 97
    Height = 17
    Caption = 'Jumper 5 set'
    TabOrder = 2
    OnClick = Edit1Change
  end
  object CheckBox3: TCheckBox
    Left = 312
    Top = 96
    Width = 161
    Height = 17
    Caption = #1089' '#1083#1080#1076#1080#1088#1091#1102#1097#1080#1084#1080' '#1085#1091#1083#1103#1084#1080
    TabOrder = 3
    OnClick = Edit1Change
  end
  object Edit2: TEdit
    Left = 384
    Top = 144
    Width = 105
    Height = 21
    ReadOnly = True
    TabOrder = 4
  end
  object Edit3: TEdit
    Left = 384
    Top = 168
    Width = 105
    Height = 21
    ReadOnly = True
    TabOrder = 5
  end
  object Edit4: TEdit
    Left = 384
    Top = 192
    Width = 105
    Height = 21
    ReadOnly = True
    TabOrder = 6
  end
  object Edit5: TEdit
    Left = 384
    Top = 216
    Width = 105
    Height = 21
    ReadOnly = True
    TabOrder = 7
  end
  object Edit6: TEdit
    Left = 384
    Top = 240
    Width = 105
    Height = 21
    ReadOnly = True
    TabOrder = 8
  end
  object Edit7: TEdit
    Left = 384
    Top = 264
    Width = 105
    Height = 21
    ReadOnly = True
    TabOrder = 9
  end
  object Edit8: TEdit
    Left = 192
    Top = 144
    Width = 105
    Height = 21
    ReadOnly = True
    TabOrder = 10
  end
  object Edit9: TEdit
    Left = 192
    Top = 168
    Width = 105
    Height = 21
    ReadOnly = True
    TabOrder = 11
  end
  object Edit10: TEdit
    Left = 192
    Top = 192
    Width = 105
    Height = 21
    ReadOnly = True
    TabOrder = 12
  end
  object Edit11: TEdit
    Left = 192
    Top = 216
    Width = 105
    Height = 21
    ReadOnly = True
    TabOrder = 13
  end
  object Edit12: TEdit
    Left = 192
    Top = 240
    Width = 105
    Height = 21
    ReadOnly = True
    TabOrder = 14
  end
  object Edit13: TEdit
    Left = 192
    Top = 264
    Width = 105
    Height = 21
    ReadOnly = True
    TabOrder = 15
  end
end
