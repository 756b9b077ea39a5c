object TestForm: TTestForm
  Left = 10
  Top = 20
  Width = 300
  Height = 200
  Caption = 'Layer test'
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  OnCreate = FormCreate
  PixelsPerInch = 96
  TextHeight = 13
  object Title: TLabel
    Left = 8
    Top = 8
    Width = 40
    Height = 13
    Caption = 'It''s '#1058'+' +
      'x'
  end
  object Input: TEdit
    Left = 8
    Top = 32
    Width = 121
    Height = 21
    OnChange = InputChange
    TabOrder = 0
    Text = 'start'
  end
  object Option: TCheckBox
    Left = 8
    Top = 64
    Width = 97
    Height = 17
    OnClick = InputChange
    Caption = 'Option'
    Checked = True
    TabOrder = 1
  end
end
